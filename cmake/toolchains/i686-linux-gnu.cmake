# SPDX-License-Identifier: MIT
# i686-linux-gnu: 32-bit long and pointers, little-endian, signed char, x87
# floating point.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(DUV_CROSS_TRIPLE i686-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)

# An x86-64 kernel runs i686 programs itself; only the loader and libraries
# are the target's. (qemu-i386 7.2 hangs in the first pthread_create of a
# dynamically linked i686 program, so it is not used.)
set(CMAKE_CROSSCOMPILING_EMULATOR
  /usr/i686-linux-gnu/lib/ld-linux.so.2 --library-path /usr/i686-linux-gnu/lib)
