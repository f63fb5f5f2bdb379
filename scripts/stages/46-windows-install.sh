# SPDX-License-Identifier: MIT
# The install check of 90-install for x86-64 Windows (msvcrt), cross-built
# with mingw-w64 and run under Wine: the shared and the static library
# installed into one prefix, moved, and used from there by C and C++
# consumers of each kind (scripts/lib/windows-install.sh); the shared build
# also runs the tool's tests on its duv.exe.
set -eu
fail() { echo "windows install check: $*" >&2; exit 1; }
. scripts/lib/wine.sh
. scripts/lib/install-check.sh
. scripts/lib/windows-install.sh

work=$(mktemp -d "${TMPDIR:-/tmp}/duv-windows-install.XXXXXX")
trap 'wine_stop; rm -rf "$work"' EXIT
trap 'exit 1' INT TERM
# Wine as 45-windows runs it, in the same prefix (made there, or here when
# this stage runs alone).
wine_start "$PWD/build/port-windows/wine"

# Only what is installed, and the tool's tests: the library's own suite is
# 45-windows's.
cmake --workflow --preset windows-install-static
cmake --workflow --preset windows-install-shared

win_toolchain=$PWD/cmake/toolchains/x86_64-w64-mingw32.cmake
win_binutils=x86_64-w64-mingw32-
win_cc=x86_64-w64-mingw32-gcc-posix
win_cc_static=
win_crt=msvcrt
windows_install_check build/windows-install/shared build/windows-install/static "$work"

# The program runs whole; its output is kept whole, so that the summary
# finds why each of its tests skipped.
ctest --test-dir build/windows-install/shared -R '^test_duv$' --output-on-failure \
    --no-tests=error --test-output-size-passed 16777216 --output-junit junit.xml
echo "windows install check: ok"
