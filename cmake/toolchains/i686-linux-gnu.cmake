# Native 32-bit x86 build on a 64-bit Debian machine (g++-multilib, and the
# i386 packages of any library linked in, e.g. libgmp-dev:i386 and
# libbenchmark-dev:i386 for the benchmarks):
#   cmake --preset bench-32
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_C_FLAGS_INIT "-m32")
set(CMAKE_CXX_FLAGS_INIT "-m32")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-m32")
set(CMAKE_LIBRARY_ARCHITECTURE i386-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
