# The install check of 90-install for x86-64 Windows, cross-built with
# mingw-w64 and run under Wine: the DLL with its import library, then the
# static library, each installed into a prefix that is then moved, and used
# from there alone by a C program through pkg-config and a C++ program
# through find_package. The DLL is found beside the program that uses it
# (the installed duv.exe) or through WINEPATH (the consumers). The shared
# build also runs the tool's tests against its duv.exe.
set -eu
fail() { echo "windows install check: $*" >&2; exit 1; }

triple=x86_64-w64-mingw32
toolchain=$PWD/cmake/toolchains/$triple.cmake
build=$PWD/build/windows-install
work=$(mktemp -d "${TMPDIR:-/tmp}/duv-windows-install.XXXXXX")

# Wine as 45-windows runs it, in the same prefix (made there, or here when
# this stage runs alone), with one server for the whole stage that is
# stopped however the stage ends.
WINEPREFIX="$PWD/build/port-windows/wine"
WINEDEBUG=-all
WINEDLLOVERRIDES=mscoree,mshtml,winemenubuilder.exe=d
export WINEPREFIX WINEDEBUG WINEDLLOVERRIDES
mkdir -p "$build" "$(dirname "$WINEPREFIX")"
[ -f "$WINEPREFIX/system.reg" ] || wineboot -i >/dev/null 2>&1
trap 'wineserver -k >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
trap 'exit 1' INT TERM
wineserver -p >/dev/null 2>&1 </dev/null || true

# A Windows path list entry for a directory of this machine: Wine's drive Z:
# is the root of the file system.
windows_path() { printf 'Z:%s' "$1" | tr / '\\'; }

check_kind() {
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
        -DDUV_BUILD_EXAMPLES=OFF \
        -DDUV_BUILD_TOOLS=ON \
        -DDUV_WINEPREFIX="$WINEPREFIX" \
        -DCMAKE_INSTALL_PREFIX="$work/staged" >/dev/null
    # Only what is installed, and the tool's tests: the library's own suite
    # is another stage's.
    targets="DUV_Portable duv"
    [ "$tests" = ON ] && targets="$targets test_duv"
    # shellcheck disable=SC2086
    cmake --build "$tree" --target $targets
    cmake --install "$tree" --prefix "$work/staged" >/dev/null
    rm -rf "$work/prefix"
    mv "$work/staged" "$work/prefix"
    prefix=$work/prefix
    if grep -rlq "$work/staged" "$prefix"; then
        fail "$kind: files that name the staging prefix: $(grep -rl "$work/staged" "$prefix")"
    fi

    libdir=$prefix/lib
    for f in include/DUV_Portable/DUV_Portable.h include/DUV_Portable.h include/DUV_Portable.hpp \
             bin/duv.exe lib/pkgconfig/DUV_Portable.pc \
             lib/cmake/DUV_Portable/DUV_PortableConfig.cmake; do
        [ -f "$prefix/$f" ] || fail "$kind: missing $f"
    done
    if [ "$kind" = shared ]; then
        [ -f "$prefix/bin/libDUV_Portable.dll" ] || fail "shared: missing bin/libDUV_Portable.dll"
        [ -f "$libdir/libDUV_Portable.dll.a" ] || fail "shared: missing the import library"
        # The DLL and the tool need the system's DLLs alone, and the tool the
        # library's DLL besides.
        for f in "$prefix/bin/libDUV_Portable.dll" "$prefix/bin/duv.exe"; do
            others=$($triple-objdump -p "$f" | awk '/DLL Name:/ { print $3 }' |
                     grep -viE '^(kernel32|msvcrt|user32|advapi32|libDUV_Portable)\.dll$' || true)
            [ -z "$others" ] || fail "$(basename "$f") needs $others"
        done
        static_link=
    else
        [ -f "$libdir/libDUV_Portable.a" ] || fail "static: missing lib/libDUV_Portable.a"
        if ls "$prefix"/bin/*.dll "$libdir"/*.dll.a >/dev/null 2>&1; then
            fail "static: a DLL or an import library was installed"
        fi
        # The compiler's runtime goes into the program, as the toolchain
        # does for everything it builds.
        static_link=-static
    fi

    # C, through pkg-config, seeing the installed package and nothing else.
    pc() { PKG_CONFIG_LIBDIR="$libdir/pkgconfig" PKG_CONFIG_PATH= pkg-config "$@" DUV_Portable; }
    [ "$(pc --modversion)" = 1.0.0 ] || fail "$kind: pkg-config version"
    if [ "$kind" = static ]; then
        pc --static --cflags | grep -q -- -DDUV_PORTABLE_STATIC ||
            fail "static: pkg-config does not define DUV_PORTABLE_STATIC"
        pc_static=--static
    else
        pc_static=
    fi
    # shellcheck disable=SC2046
    $triple-gcc-posix -std=c11 -Wall -Wextra -Wpedantic -Werror tests/install/consumer.c \
        $(pc $pc_static --cflags) $(pc $pc_static --libs) $static_link -o "$work/consumer_c.exe"

    # C++, through find_package; the toolchain confines packages to the
    # cross root, so the package's own directory is named.
    cmake -S tests/install -B "$work/cpp-$kind" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DDUV_Portable_DIR="$libdir/cmake/DUV_Portable" >/dev/null
    cmake --build "$work/cpp-$kind" >/dev/null

    WINEPATH=$(windows_path "$prefix/bin") wine "$work/consumer_c.exe"
    WINEPATH=$(windows_path "$prefix/bin") wine "$work/cpp-$kind/consumer_cpp.exe"

    # The installed tool, with the DLL beside it.
    out=$(wine "$prefix/bin/duv.exe" crc examples/data/check.txt)
    [ "$out" = "0376e6e7 9 examples/data/check.txt" ] || fail "$kind: duv crc printed '$out'"
    wine "$prefix/bin/duv.exe" swap -s 4 -o "$work/items.swapped" examples/data/items.txt
    [ "$(cat "$work/items.swapped")" = DCBAHGFELKJI ] ||
        fail "$kind: duv swap wrote '$(cat "$work/items.swapped")'"

    if [ "$tests" = ON ]; then
        ctest --test-dir "$tree" -R '^test_duv$|^DuvTest\.' --output-on-failure --no-tests=error
    fi
    echo "windows install check ($kind): ok"
}

check_kind shared
check_kind static
