# The whole suite cross-compiled for s390x (64-bit, big-endian, unsigned
# char) and run under qemu-user.
set -eu
sh scripts/port-check s390x -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/s390x-linux-gnu.cmake
