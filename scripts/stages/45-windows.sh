# SPDX-License-Identifier: MIT
# The whole suite cross-compiled for x86-64 Windows with mingw-w64 (LLP64:
# 32-bit long, 64-bit size_t and pointers; the C runtime's streams and
# directory calls) and run under Wine, one start of Wine per test program.
set -eu
dir=build/port-windows
# The prefix the toolchain's emulator uses, kept quiet: no debug channels,
# no downloads of Wine's own .NET or browser.
WINEPREFIX="$(pwd)/$dir/wine"
WINEDEBUG=-all
WINEDLLOVERRIDES=mscoree,mshtml,winemenubuilder.exe=d
export WINEPREFIX WINEDEBUG WINEDLLOVERRIDES
mkdir -p "$WINEPREFIX"
# One server for the whole stage, so that each program starts in a moment
# instead of starting Wine anew; it is stopped however the stage ends. The
# services that Wine starts beside the first program keep its output open
# for as long as they run, so they are started here, by wineboot (which
# makes the prefix the first time), with no output to hold.
trap 'wineserver -k >/dev/null 2>&1 || true' EXIT
wineserver -p >/dev/null 2>&1 </dev/null
wineboot -i >/dev/null 2>&1 </dev/null
sh scripts/port-check windows -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/x86_64-w64-mingw32.cmake
