# SPDX-License-Identifier: MIT
# 32-bit Windows (ILP32: long, size_t and pointers all 32 bits, the legacy
# msvcrt C runtime) built with Debian 12's mingw-w64 for i686 and run by
# Wine's 32-bit side: the whole suite, the allocation-failure tests among
# it, duv.exe and its tests, and the install check of 45-windows.
set -eu
. scripts/lib/windows-stage.sh
windows_stage windows-i686
