# SPDX-License-Identifier: MIT
# x86-64 Windows with the Universal C Runtime built with clang 19 (MSYS2's
# CLANG64 configuration) over the UCRT sysroot of the Debian 13 root, and
# run there under Wine 10: the whole suite, the allocation-failure tests
# among it, duv.exe and its tests, and the install check of 45-windows.
set -eu
[ -n "${DUV_IN_DEBIAN13:-}" ] || { . scripts/lib/debian13.sh; debian13_enter "$0"; }
. scripts/lib/windows-stage.sh
windows_stage windows-clang64
