# Cross-building the Windows program on Debian with the mingw-w64 toolchain
# (g++-mingw-w64-x86-64-posix: the POSIX thread model, so std::thread and
# std::mutex work). Everything is linked statically, so the program needs no
# DLL beyond those every Windows has.
#   cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(VT_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${VT_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VT_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${VT_MINGW}-windres)
set(CMAKE_STRIP ${VT_MINGW}-strip CACHE FILEPATH "")

# Libraries and headers come from the target's own tree only; programs that
# run during the build are the build machine's.
set(CMAKE_FIND_ROOT_PATH /usr/${VT_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# libstdc++, libgcc and winpthread folded into each executable.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Test programs run under wine where it is installed.
find_program(VT_WINE wine)
if(VT_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${VT_WINE})
endif()
