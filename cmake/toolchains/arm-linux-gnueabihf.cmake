# SPDX-License-Identifier: MIT
# arm-linux-gnueabihf (Debian's armhf): 32-bit long and pointers,
# little-endian, unsigned char, hardware floating point (ARMv7, VFPv3-D16).
set(CMAKE_SYSTEM_PROCESSOR arm)
set(DUV_CROSS_TRIPLE arm-linux-gnueabihf)
set(DUV_CROSS_QEMU qemu-arm-static)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
