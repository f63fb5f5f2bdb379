# SPDX-License-Identifier: MIT
# x86_64-w64-mingw32ucrt with clang 19: Windows on x86-64, LLP64, the
# Universal C Runtime, over the sysroot, libstdc++ and libgcc of Debian 13's
# mingw-w64 GCC for UCRT, linked by its binutils and run under Wine.
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(DUV_MINGW_TRIPLE x86_64-w64-mingw32ucrt)

set(CMAKE_C_COMPILER clang-19)
set(CMAKE_CXX_COMPILER clang++-19)
set(CMAKE_C_COMPILER_TARGET ${DUV_MINGW_TRIPLE})
set(CMAKE_CXX_COMPILER_TARGET ${DUV_MINGW_TRIPLE})
set(CMAKE_AR ${DUV_MINGW_TRIPLE}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB ${DUV_MINGW_TRIPLE}-ranlib CACHE FILEPATH "")
set(CMAKE_RC_COMPILER ${DUV_MINGW_TRIPLE}-windres)

# clang's driver links libstdc++ and libgcc but not winpthread, which both
# call (threads, and libgcc's emulated thread-local storage); a static link
# takes all of it, since the archives come before the objects that need it.
set(DUV_MINGW_EXTRA_LINK -Wl,--whole-archive -lwinpthread -Wl,--no-whole-archive)

include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
