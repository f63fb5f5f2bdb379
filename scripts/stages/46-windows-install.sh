# SPDX-License-Identifier: MIT
# The install check of 90-install for x86-64 Windows, cross-built with
# mingw-w64 and run under Wine: the DLL with its import library and the
# static library, installed side by side into one prefix that is then
# moved, and used from there alone by C programs through pkg-config and C++
# programs through find_package, of each kind. The DLL is found beside the
# program that uses it (the installed duv.exe) or through WINEPATH (the
# consumers). The shared build also runs the tool's tests on its duv.exe.
set -eu
fail() { echo "windows install check: $*" >&2; exit 1; }

triple=x86_64-w64-mingw32
toolchain=$PWD/cmake/toolchains/$triple.cmake
build=$PWD/build/windows-install
work=$(mktemp -d "${TMPDIR:-/tmp}/duv-windows-install.XXXXXX")

# Wine as 45-windows runs it, in the same prefix (made there, or here when
# this stage runs alone), with one server for the whole stage that is
# stopped however the stage ends, and Wine's services started by wineboot
# with no output of the stage to hold open.
WINEPREFIX="$PWD/build/port-windows/wine"
WINEDEBUG=-all
WINEDLLOVERRIDES=mscoree,mshtml,winemenubuilder.exe=d
export WINEPREFIX WINEDEBUG WINEDLLOVERRIDES
mkdir -p "$build" "$WINEPREFIX"
trap 'wineserver -k >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
trap 'exit 1' INT TERM
wineserver -p >/dev/null 2>&1 </dev/null
wineboot -i >/dev/null 2>&1 </dev/null

# A Windows path list entry for a directory of this machine: Wine's drive Z:
# is the root of the file system.
windows_path() { printf 'Z:%s' "$1" | tr / '\\'; }

# Both kinds go into one prefix, the static one first, so that the duv.exe
# installed is the shared build's and finds the DLL beside it.
configure_and_install() {
    kind=$1
    case $kind in
        shared) shared=ON; tests=ON ;;
        static) shared=OFF; tests=OFF ;;
    esac
    tree=$build/$kind
    cmake -S . -B "$tree" -G Ninja --no-warn-unused-cli \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_BUILD_TYPE=Release \
        -DBUILD_SHARED_LIBS=$shared \
        -DDUV_BUILD_TESTS=$tests \
        -DDUV_TEST_OPTIMIZATION=-O1 \
        -DDUV_BUILD_EXAMPLES=OFF \
        -DDUV_BUILD_TOOLS=ON \
        -DDUV_WINEPREFIX="$WINEPREFIX" \
        -DCMAKE_INSTALL_PREFIX="$work/staged" >/dev/null
    # Only what is installed, and the tool's tests: the library's own suite
    # is 45-windows's.
    targets="DUV_Portable duv"
    [ "$tests" = ON ] && targets="$targets test_duv"
    # shellcheck disable=SC2086
    cmake --build "$tree" --target $targets
    cmake --install "$tree" --prefix "$work/staged" >/dev/null
}
configure_and_install static
configure_and_install shared

mv "$work/staged" "$work/prefix"
prefix=$work/prefix
if grep -rlq "$work/staged" "$prefix"; then
    fail "files that name the staging prefix: $(grep -rl "$work/staged" "$prefix")"
fi
libdir=$prefix/lib
for f in include/DUV_Portable/DUV_Portable.h include/DUV_Portable.h include/DUV_Portable.hpp \
         bin/duv.exe bin/libDUV_Portable.dll lib/libDUV_Portable.dll.a lib/libDUV_Portable.a \
         lib/pkgconfig/DUV_Portable.pc lib/cmake/DUV_Portable/DUV_PortableConfig.cmake; do
    [ -f "$prefix/$f" ] || fail "missing $f"
done

# The DLLs that a program imports, one a line, in lower case.
imports() { $triple-objdump -p "$1" | awk '/DLL Name:/ { print tolower($3) }'; }
# The DLL and the tool need the system's DLLs alone, and the tool the
# library's DLL besides: the compiler's runtime is linked into each.
for f in "$prefix/bin/libDUV_Portable.dll" "$prefix/bin/duv.exe"; do
    others=$(imports "$f" | grep -vE '^(kernel32|msvcrt|user32|advapi32|libduv_portable)\.dll$' || true)
    [ -z "$others" ] || fail "$(basename "$f") needs $others"
done
imports "$prefix/bin/duv.exe" | grep -qx libduv_portable.dll || fail "duv.exe does not use the DLL"

# The installed tool, with the DLL beside it.
out=$(wine "$prefix/bin/duv.exe" crc examples/data/check.txt)
[ "$out" = "0376e6e7 9 examples/data/check.txt" ] || fail "duv crc printed '$out'"
wine "$prefix/bin/duv.exe" swap -s 4 -o "$work/items.swapped" examples/data/items.txt
[ "$(cat "$work/items.swapped")" = DCBAHGFELKJI ] || fail "duv swap wrote '$(cat "$work/items.swapped")'"

# pkg-config of the build machine, seeing the installed package alone.
pc() { PKG_CONFIG_LIBDIR="$libdir/pkgconfig" PKG_CONFIG_PATH='' pkg-config "$@" DUV_Portable; }
[ "$(pc --modversion)" = 1.1.0 ] || fail "pkg-config version"
pc --static --cflags | grep -q -- -DDUV_PORTABLE_STATIC ||
    fail "pkg-config --static does not define DUV_PORTABLE_STATIC"

# A consumer of each kind in each language, built and run: the shared ones
# find the DLL through WINEPATH, the static ones must not import it. A
# static link takes the archive (-static: the linker would prefer the
# import library) and the compiler's runtime with it.
for kind in shared static; do
    if [ "$kind" = shared ]; then pc_static=; link_static=; components=; else
        pc_static=--static; link_static=-static; components=static; fi
    # shellcheck disable=SC2046
    $triple-gcc-posix -std=c11 -Wall -Wextra -Wpedantic -Werror tests/install/consumer.c \
        $(pc $pc_static --cflags) $(pc $pc_static --libs) $link_static \
        -o "$work/consumer_c-$kind.exe"
    # The toolchain confines packages to the cross root, so the package's
    # own directory is named.
    cmake -S tests/install -B "$work/cpp-$kind" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DDUV_Portable_DIR="$libdir/cmake/DUV_Portable" \
        -DDUV_CONSUMER_COMPONENTS="$components" >/dev/null
    cmake --build "$work/cpp-$kind" >/dev/null
    for program in "$work/consumer_c-$kind.exe" "$work/cpp-$kind/consumer_cpp.exe"; do
        if imports "$program" | grep -qx libduv_portable.dll; then
            [ "$kind" = shared ] || fail "$(basename "$program") imports the DLL"
        else
            [ "$kind" = static ] || fail "$(basename "$program") does not import the DLL"
        fi
        WINEPATH=$(windows_path "$prefix/bin") wine "$program"
    done
done

ctest --test-dir "$build/shared" -R '^test_duv$' --output-on-failure --no-tests=error
echo "windows install check: ok"
