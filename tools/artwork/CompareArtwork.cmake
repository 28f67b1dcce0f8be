# Draws the pictures into a folder of their own and fails unless each matches the one in
# assets/: to the byte on the framework that drew them, within the given tolerance elsewhere.
file(REMOVE_RECURSE ${output})
execute_process(COMMAND ${emulator} ${generator} ${output} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "the artwork generator failed: ${result}")
endif()

if(NOT byteExact)
    message(STATUS "this framework draws differently from the one that drew assets/: comparing pixels within a tolerance, not bytes")
endif()

foreach(picture background.png knob.png)
    if(byteExact)
        execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${output}/${picture} ${assets}/${picture}
            RESULT_VARIABLE different)
    else()
        execute_process(COMMAND ${emulator} ${comparer} ${output}/${picture} ${assets}/${picture} ${maxChannelDifference} ${minPsnr}
            RESULT_VARIABLE different)
    endif()
    if(different)
        message(FATAL_ERROR "${picture} differs from assets/${picture}: run tools/artwork/make and commit the pictures")
    endif()
endforeach()
