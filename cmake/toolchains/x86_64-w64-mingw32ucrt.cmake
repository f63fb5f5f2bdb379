# SPDX-License-Identifier: MIT
# x86_64-w64-mingw32ucrt: Windows on x86-64, LLP64, the Universal C Runtime
# (the runtime of MSVC's programs), built with Debian 13's mingw-w64 GCC 14
# for UCRT (POSIX thread model, no suffix on its names) and run under Wine.
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(DUV_MINGW_TRIPLE x86_64-w64-mingw32ucrt)

set(CMAKE_C_COMPILER ${DUV_MINGW_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${DUV_MINGW_TRIPLE}-g++)
set(CMAKE_RC_COMPILER ${DUV_MINGW_TRIPLE}-windres)

include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
