# The whole suite cross-compiled for x86-64 Windows with mingw-w64 (LLP64:
# 32-bit long, 64-bit size_t and pointers; the C runtime's streams and
# directory calls) and run under Wine, one start of Wine per test program.
set -eu
dir=build/port-windows
mkdir -p "$dir"
# The prefix the toolchain's emulator uses, made here once and quietly:
# no debug channels, no downloads of Wine's own .NET or browser.
WINEPREFIX="$(pwd)/$dir/wine"
WINEDEBUG=-all
WINEDLLOVERRIDES=mscoree,mshtml,winemenubuilder.exe=d
export WINEPREFIX WINEDEBUG WINEDLLOVERRIDES
[ -f "$WINEPREFIX/system.reg" ] || wineboot -i >/dev/null 2>&1
# One server for the whole stage, so that each program starts in a moment
# instead of starting Wine anew; it is stopped however the stage ends. It
# keeps no descriptor of this script's output open, or whatever reads that
# output would wait for it.
trap 'wineserver -k >/dev/null 2>&1 || true' EXIT
wineserver -p >/dev/null 2>&1 </dev/null || true
sh scripts/port-check windows -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/x86_64-w64-mingw32.cmake
