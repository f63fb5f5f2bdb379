# SPDX-License-Identifier: MIT
# s390x-linux-gnu: 64-bit big-endian, unsigned char.
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(DUV_CROSS_TRIPLE s390x-linux-gnu)
set(DUV_CROSS_QEMU qemu-s390x-static)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
