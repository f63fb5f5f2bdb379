# SPDX-License-Identifier: MIT
# Shared part of the cross toolchains: Debian's cross compilers for
# DUV_CROSS_TRIPLE, the target's libraries under /usr/<triple>, and qemu-user
# to run what is built, so that test discovery and ctest work unchanged.
# The including file sets CMAKE_SYSTEM_PROCESSOR, DUV_CROSS_TRIPLE and
# DUV_CROSS_QEMU before it includes this one.
set(CMAKE_SYSTEM_NAME Linux)

set(CMAKE_C_COMPILER ${DUV_CROSS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${DUV_CROSS_TRIPLE}-g++)

set(CMAKE_FIND_ROOT_PATH /usr/${DUV_CROSS_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# -L lets qemu find the target's dynamic loader, libc and libstdc++. A
# target that the build machine runs itself names no qemu and sets its own
# emulator.
if(DUV_CROSS_QEMU)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${DUV_CROSS_QEMU} -L /usr/${DUV_CROSS_TRIPLE})
endif()
