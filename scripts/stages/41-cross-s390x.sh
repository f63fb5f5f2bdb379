# SPDX-License-Identifier: MIT
# The whole suite and duv cross-compiled for s390x (64-bit, big-endian, unsigned
# char) and run under qemu-user.
set -eu
# The build machine's compiled locales are little-endian, which the s390x C
# library cannot read; the locale tests get a big-endian C.UTF-8 instead.
locales=build/port-s390x/locale
mkdir -p "$locales"
localedef --big-endian -i C -f UTF-8 --no-archive "$locales/C.UTF-8"
# The test preset points LOCPATH there.
cmake --workflow --preset s390x
