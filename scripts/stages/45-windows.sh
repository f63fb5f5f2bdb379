# SPDX-License-Identifier: MIT
# x86-64 Windows (LLP64: 32-bit long, 64-bit size_t and pointers; the legacy
# msvcrt C runtime's streams and directory calls) built with Debian 12's
# mingw-w64 and run under Wine: the whole suite, the allocation-failure
# tests among it, duv.exe and its tests, and the install check of the
# shared and the static library (scripts/lib/windows-install.sh).
set -eu
. scripts/lib/windows-stage.sh
windows_stage windows
