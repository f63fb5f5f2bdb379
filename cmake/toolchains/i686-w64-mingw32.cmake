# SPDX-License-Identifier: MIT
# i686-w64-mingw32: 32-bit Windows on x86, ILP32 (32-bit long, size_t and
# pointers), the legacy msvcrt C runtime, built with Debian's mingw-w64 GCC
# of the POSIX thread model and run under Wine's 32-bit side.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(DUV_MINGW_TRIPLE i686-w64-mingw32)

set(CMAKE_C_COMPILER ${DUV_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${DUV_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${DUV_MINGW_TRIPLE}-windres)

include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
