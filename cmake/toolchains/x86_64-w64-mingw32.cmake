# SPDX-License-Identifier: MIT
# x86_64-w64-mingw32: Windows on x86-64, LLP64 (32-bit long, 64-bit size_t
# and pointers), the legacy msvcrt C runtime, built with Debian's mingw-w64
# GCC of the POSIX thread model and run under Wine.
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(DUV_MINGW_TRIPLE x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${DUV_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${DUV_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${DUV_MINGW_TRIPLE}-windres)

include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
