# Linux on arm64 with Debian's cross compiler and the arm64 libraries installed beside the
# native ones (multiarch: headers in /usr/include, libraries in /usr/lib/aarch64-linux-gnu).
# Programs built here run under qemu's user-mode emulation: the tests through it, and so do
# the programs the tests start (see tessaro_program_path).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# The arm64 libraries' package descriptions only; the native ones would hand out amd64 paths.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")

find_program(TESSARO_QEMU_AARCH64 qemu-aarch64 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${TESSARO_QEMU_AARCH64})
