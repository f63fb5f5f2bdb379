# SPDX-License-Identifier: MIT
# x86_64-w64-mingw32: Windows on x86-64, LLP64 (32-bit long, 64-bit size_t
# and pointers), built with Debian's mingw-w64 compilers of the POSIX thread
# model and run under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(DUV_CROSS_TRIPLE x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${DUV_CROSS_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${DUV_CROSS_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${DUV_CROSS_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${DUV_CROSS_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The compiler's own runtime (libgcc, libstdc++, winpthread) is linked into
# each DLL and program, so that they need only the system's DLLs and
# libDUV_Portable.dll; the C runtime stays the system's one DLL, which the
# library and its callers share, streams included.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
set(CMAKE_SHARED_LINKER_FLAGS_INIT -static)
set(CMAKE_MODULE_LINKER_FLAGS_INIT -static)

# Wine runs what is built, with its prefix under the build directory (made
# on first use) and without its debug channels or dialogs. A program finds
# DLLs beside itself and on WINEPATH, which a test may set. Each start is
# quick once a lasting server and Wine's services run for the prefix, as
# scripts/stages/45-windows.sh arranges before the tests.
set(DUV_WINEPREFIX ${CMAKE_BINARY_DIR}/wine CACHE PATH "Wine prefix that runs the built programs")
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_COMMAND} -E env
  WINEPREFIX=${DUV_WINEPREFIX} WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml,winemenubuilder.exe=d
  wine)
