# SPDX-License-Identifier: MIT
# The whole suite cross-compiled for aarch64 (64-bit, little-endian,
# unsigned char) and run under qemu-user.
set -eu
sh scripts/port-check aarch64 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/aarch64-linux-gnu.cmake
