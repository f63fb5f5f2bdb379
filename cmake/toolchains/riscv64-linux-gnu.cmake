# SPDX-License-Identifier: MIT
# riscv64-linux-gnu: 64-bit little-endian, unsigned char (RV64GC).
set(CMAKE_SYSTEM_PROCESSOR riscv64)
set(DUV_CROSS_TRIPLE riscv64-linux-gnu)
set(DUV_CROSS_QEMU qemu-riscv64-static)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
