# SPDX-License-Identifier: MIT
# x86-64 Windows with the Universal C Runtime (the runtime of MSVC's
# programs and of MSYS2's UCRT64), built with Debian 13's mingw-w64 GCC 14
# in the Debian 13 root and run under its Wine 10: the whole suite, the
# allocation-failure tests among it, duv.exe and its tests, and the install
# check of 46-windows-install.
set -eu
[ -n "${DUV_IN_DEBIAN13:-}" ] || { . scripts/lib/debian13.sh; debian13_enter "$0"; }
. scripts/lib/windows-stage.sh
win_toolchain=$PWD/cmake/toolchains/x86_64-w64-mingw32ucrt.cmake
win_binutils=x86_64-w64-mingw32ucrt-
win_cc=x86_64-w64-mingw32ucrt-gcc
win_cc_static=
win_crt='api-ms-win-crt-[a-z0-9-]+|ucrtbase'
windows_stage windows-ucrt
