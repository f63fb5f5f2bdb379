# The whole suite cross-compiled for i686 (32-bit long and pointers, signed
# char, x87 floating point) and run under qemu-user.
set -eu
sh scripts/port-check i686 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/i686-linux-gnu.cmake
