# SPDX-License-Identifier: MIT
# aarch64-linux-gnu: 64-bit little-endian, unsigned char.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(DUV_CROSS_TRIPLE aarch64-linux-gnu)
set(DUV_CROSS_QEMU qemu-aarch64-static)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
