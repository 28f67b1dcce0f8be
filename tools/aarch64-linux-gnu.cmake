# Cross-builds for 64-bit ARM Linux with Debian's cross compiler and the arm64 libraries installed
# beside the amd64 ones (multiarch). What it builds runs here under qemu-aarch64, ctest included:
#   cmake -S . -B build-arm --toolchain tools/aarch64-linux-gnu.cmake
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# Plain qemu-aarch64 finds the arm64 libraries of multiarch by itself; given -L with the cross
# compiler's own library folder, every fork() hangs.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64)

# JUCE's build helper (juceaide) runs on the build machine, so the amd64 package is the one to use.
set(JUCE_DIR /usr/lib/x86_64-linux-gnu/cmake/JUCE-7.0.5 CACHE PATH "JUCE's CMake package")

# pkg-config must describe the arm64 libraries, not the build machine's.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
