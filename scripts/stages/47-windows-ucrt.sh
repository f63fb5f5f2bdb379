# SPDX-License-Identifier: MIT
# x86-64 Windows with the Universal C Runtime (the runtime of MSVC's
# programs and of MSYS2's UCRT64), built with Debian 13's mingw-w64 GCC 14
# in the Debian 13 root and run under its Wine 10: the whole suite, the
# allocation-failure tests among it, duv.exe and its tests, and the install
# check of 45-windows.
set -eu
[ -n "${DUV_IN_DEBIAN13:-}" ] || { . scripts/lib/debian13.sh; debian13_enter "$0"; }
. scripts/lib/windows-stage.sh
windows_stage windows-ucrt
