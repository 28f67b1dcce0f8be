# Draws the pictures into a folder of their own and fails unless each equals the one in assets/.
file(REMOVE_RECURSE ${output})
execute_process(COMMAND ${generator} ${output} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "the artwork generator failed: ${result}")
endif()

foreach(picture background.png knob.png)
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${output}/${picture} ${assets}/${picture}
        RESULT_VARIABLE different)
    if(different)
        message(FATAL_ERROR "${picture} differs from assets/${picture}: run tools/artwork/make and commit the pictures")
    endif()
endforeach()
