# i686-linux-gnu: 32-bit long and pointers, little-endian, signed char, x87 floating point.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(DUV_CROSS_TRIPLE i686-linux-gnu)
set(DUV_CROSS_QEMU qemu-i386-static)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
