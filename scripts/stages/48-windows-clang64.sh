# SPDX-License-Identifier: MIT
# x86-64 Windows with the Universal C Runtime built with clang 19 (MSYS2's
# CLANG64 configuration) over the UCRT sysroot of the Debian 13 root, and
# run there under Wine 10: the whole suite, the allocation-failure tests
# among it, duv.exe and its tests, and the install check of
# 46-windows-install.
set -eu
[ -n "${DUV_IN_DEBIAN13:-}" ] || { . scripts/lib/debian13.sh; debian13_enter "$0"; }
. scripts/lib/windows-stage.sh
win_toolchain=$PWD/cmake/toolchains/x86_64-w64-mingw32ucrt-clang.cmake
win_binutils=x86_64-w64-mingw32ucrt-
win_cc="clang-19 --target=x86_64-w64-mingw32ucrt"
# As the toolchain file says: libgcc's emulated thread-local storage needs
# winpthread after it.
win_cc_static="-Wl,--whole-archive -lwinpthread -Wl,--no-whole-archive"
win_crt='api-ms-win-crt-[a-z0-9-]+|ucrtbase'
windows_stage windows-clang64
