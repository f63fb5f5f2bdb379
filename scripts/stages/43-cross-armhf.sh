# SPDX-License-Identifier: MIT
# The whole suite and duv cross-compiled for armhf (32-bit long and
# pointers, little-endian, unsigned char, hard-float) and run under qemu-user.
set -eu
cmake --workflow --preset armhf
