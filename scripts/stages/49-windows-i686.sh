# SPDX-License-Identifier: MIT
# 32-bit Windows (ILP32: long, size_t and pointers all 32 bits, the legacy
# msvcrt C runtime) built with Debian 12's mingw-w64 for i686 and run by
# Wine's 32-bit side: the whole suite, the allocation-failure tests among
# it, duv.exe and its tests, and the install check of 46-windows-install.
set -eu
. scripts/lib/windows-stage.sh
win_toolchain=$PWD/cmake/toolchains/i686-w64-mingw32.cmake
win_binutils=i686-w64-mingw32-
win_cc=i686-w64-mingw32-gcc-posix
win_cc_static=
win_crt=msvcrt
windows_stage windows-i686
