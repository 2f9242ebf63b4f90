# Cross-build for 64-bit ARM Linux with the machine's clang and Debian's
# AArch64 cross libraries (libstdc++-12-dev-arm64-cross, libgcc-12-dev-arm64-cross,
# libc6-dev-arm64-cross) and linker (binutils-aarch64-linux-gnu):
#   cmake --preset arm64
# Not Debian's g++-aarch64-linux-gnu: that compiler conflicts with
# g++-multilib, and installing either removes the other, while these packages
# coexist with both. clang finds the cross GCC's files under
# /usr/lib/gcc-cross/aarch64-linux-gnu and links with aarch64-linux-gnu-ld.
# Programs run under qemu-user as CMake's cross-compiling emulator, with the
# cross C library as the root for the dynamic loader, so CTest runs the ARM64
# tests on an x86 machine (functionally only: an emulator's times say nothing
# about an ARM processor's).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_C_COMPILER_TARGET aarch64-linux-gnu)
set(CMAKE_CXX_COMPILER_TARGET aarch64-linux-gnu)

set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(QEMU_AARCH64_PROGRAM NAMES qemu-aarch64 qemu-aarch64-static)
if(QEMU_AARCH64_PROGRAM)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${QEMU_AARCH64_PROGRAM} -L /usr/aarch64-linux-gnu)
endif()
