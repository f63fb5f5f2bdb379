# SPDX-License-Identifier: MIT
# The whole suite cross-compiled for x86-64 Windows with mingw-w64 (LLP64:
# 32-bit long, 64-bit size_t and pointers; the legacy msvcrt C runtime's
# streams and directory calls) and run under Wine, one start of Wine per
# test program.
set -eu
. scripts/lib/wine.sh
trap wine_stop EXIT
wine_start "$PWD/build/port-windows/wine"
cmake --workflow --preset windows
