# SPDX-License-Identifier: MIT
# The whole suite and duv cross-compiled for aarch64 (64-bit, little-endian,
# unsigned char) and run under qemu-user.
set -eu
cmake --workflow --preset aarch64
