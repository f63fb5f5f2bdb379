# SPDX-License-Identifier: MIT
# Shared part of the Windows toolchains: a mingw-w64 sysroot under
# /usr/<DUV_MINGW_TRIPLE>, programs linked with the compiler's own runtime
# inside them, and Wine to run what is built, so that test discovery and
# ctest work unchanged. The including file sets CMAKE_SYSTEM_PROCESSOR,
# DUV_MINGW_TRIPLE and the compilers before it includes this one.
set(CMAKE_SYSTEM_NAME Windows)

set(CMAKE_FIND_ROOT_PATH /usr/${DUV_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The compiler's own runtime (libgcc, libstdc++, winpthread) is linked into
# each DLL and program, so that they need only the system's DLLs and
# libDUV_Portable.dll; the C runtime stays the system's one DLL, which the
# library and its callers share, streams included. DUV_MINGW_EXTRA_LINK is
# what a toolchain's driver leaves out of a static link.
string(JOIN " " duv_mingw_link -static ${DUV_MINGW_EXTRA_LINK})
set(CMAKE_EXE_LINKER_FLAGS_INIT "${duv_mingw_link}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${duv_mingw_link}")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "${duv_mingw_link}")

# Wine runs what is built, with its prefix under the build directory (made
# on first use) and without its debug channels or dialogs. A program finds
# DLLs beside itself and on WINEPATH, which a test may set. Each start is
# quick once a lasting server and Wine's services run for the prefix, as
# the Windows stages arrange before the tests.
set(DUV_WINEPREFIX ${CMAKE_BINARY_DIR}/wine CACHE PATH "Wine prefix that runs the built programs")
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/../wine.env duv_wine_env REGEX "^[A-Z]+=")
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_COMMAND} -E env
  WINEPREFIX=${DUV_WINEPREFIX} ${duv_wine_env}
  wine)

# What the install check of a Windows stage needs of the toolchain, kept in
# the build tree's cache for it to read (scripts/lib/windows-install.sh):
# the target's binutils, the C compiler as a command for a consumer of the
# installed package, and the C runtime's DLLs, which the library and the
# tool may import.
set(duv_mingw_c ${CMAKE_C_COMPILER})
if(CMAKE_C_COMPILER_TARGET)
  list(APPEND duv_mingw_c --target=${CMAKE_C_COMPILER_TARGET})
endif()
string(JOIN " " duv_mingw_c ${duv_mingw_c})
if(DUV_MINGW_TRIPLE MATCHES "ucrt$")
  set(duv_mingw_crt "api-ms-win-crt-[a-z0-9-]+|ucrtbase")
else()
  set(duv_mingw_crt msvcrt)
endif()
set(DUV_MINGW_BINUTILS ${DUV_MINGW_TRIPLE}- CACHE INTERNAL "Prefix of the target's binutils")
set(DUV_MINGW_C_COMMAND ${duv_mingw_c} CACHE INTERNAL "The C compiler for the target")
set(DUV_MINGW_CRT_DLLS ${duv_mingw_crt} CACHE INTERNAL "The C runtime's DLLs, an extended regular expression")
