# Cross-builds the 64-bit Windows program with Debian's MinGW-w64 (posix threads) against the
# Windows libraries that scripts/test-windows builds into a folder of its own, given here as
# BRINDLEX_WINDOWS_LIBS. What it builds runs here under Wine, ctest included:
#   cmake -S . -B build-windows/build --toolchain tools/x86_64-w64-mingw32.cmake \
#         -DBRINDLEX_WINDOWS_LIBS=$PWD/build-windows/libs
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

# Everything linked in: the program needs no DLL beside it, only Windows' own.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
set(CMAKE_FIND_LIBRARY_SUFFIXES .a)
set(ZLIB_USE_STATIC_LIBS ON)

set(CMAKE_CROSSCOMPILING_EMULATOR /usr/lib/wine/wine64)

# JUCE's build helper (juceaide) runs on the build machine, so the native package is the one to use.
set(JUCE_DIR /usr/lib/x86_64-linux-gnu/cmake/JUCE-7.0.5 CACHE PATH "JUCE's CMake package")

# Libraries and headers come from the MinGW sysroot and the built folder only, never the build
# machine's; programs from the build machine.
set(BRINDLEX_WINDOWS_LIBS "" CACHE PATH "The Windows libraries scripts/test-windows builds")
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 ${BRINDLEX_WINDOWS_LIBS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(ENV{PKG_CONFIG_LIBDIR} ${BRINDLEX_WINDOWS_LIBS}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
