# SPDX-License-Identifier: MIT
# The whole suite and duv cross-compiled for s390x (64-bit, big-endian,
# unsigned char) and run under qemu-user.
set -eu
. scripts/lib/presets.sh
# The build machine's compiled locales are little-endian, which the s390x C
# library cannot read; the locale tests get a big-endian C.UTF-8 instead,
# where the test preset points LOCPATH.
locales=$(preset_env s390x LOCPATH)
mkdir -p "$locales"
localedef --big-endian -i C -f UTF-8 --no-archive "$locales/C.UTF-8"
cmake --workflow --preset s390x
