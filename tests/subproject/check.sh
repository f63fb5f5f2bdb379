#!/bin/sh
# SPDX-License-Identifier: MIT
# Builds tests/subproject with the library brought in each way, runs the
# consumers, and installs the enclosing project: by default the library is
# static inside the project's program, which runs from the install, and
# nothing of the library's is installed; with DUV_INSTALL=ON its files are.
# Asked for shared, the library is shared and configure says, once, that
# the project must install or ship it.
#   tests/subproject/check.sh BUILD_DIR_PREFIX
set -eu
fail() { echo "subproject check: $*" >&2; exit 1; }
[ $# = 1 ] || { echo "usage: $0 BUILD_DIR_PREFIX" >&2; exit 2; }
prefix=$1
source_dir=$(cd "$(dirname "$0")" && pwd)
shared_line='DUV_Portable: built as a shared library: DUV_Portable_subproject must install it'

# how, then the cache settings of the enclosing project.
run() {
    how=$1; shift
    dir=$prefix-$how$(printf '%s' "$*" | tr -c 'A-Za-z0-9_\n' '-')
    rm -rf "$dir" "$dir.installed" "$dir.log" "$dir.configure.log"
    cmake -S "$source_dir" -B "$dir" -G Ninja -DDUV_SUBPROJECT_HOW="$how" "$@" >"$dir.configure.log" 2>&1 ||
        { cat "$dir.configure.log"; fail "$how $*: configure failed"; }
    cmake --build "$dir" >"$dir.log" 2>&1 || { cat "$dir.log"; fail "$how $*: build failed"; }
    "$dir/consumer_c" >/dev/null || fail "$how $*: consumer_c failed"
    "$dir/consumer_cpp" >/dev/null || fail "$how $*: consumer_cpp failed"
    cmake --install "$dir" --prefix "$dir.installed" >/dev/null || fail "$how $*: install failed"
    installed=$(cd "$dir.installed" && find . -type f -o -type l | sort)
    shared_lines=$(grep -c "^-- $shared_line" "$dir.configure.log" || true)
    libraries=$(find "$dir" -name 'libDUV_Portable.*' -type f | sed 's|.*/||' | sort | tr '\n' ' ')
}

for how in add_subdirectory FetchContent; do
    run "$how"
    [ "$installed" = "$(printf './bin/consumer_c\n./lib/libfoo.a')" ] ||
        fail "$how: the enclosing project's install put in $(echo "$installed" | tr '\n' ' ')"
    [ "$libraries" = "libDUV_Portable.a " ] || fail "$how: the library built by default is $libraries"
    [ "$shared_lines" = 0 ] || fail "$how: configure called the static library shared"
    "$dir.installed/bin/consumer_c" >/dev/null || fail "$how: the installed program does not run"
done

# Asked for by the library's option or by the project's own.
for setting in -DDUV_BUILD_SHARED=ON -DBUILD_SHARED_LIBS=ON; do
    run add_subdirectory "$setting"
    case $libraries in
        *libDUV_Portable.so.*) ;;
        *) fail "$setting: the library built is $libraries" ;;
    esac
    [ "$shared_lines" = 1 ] || fail "$setting: configure said '$shared_line' $shared_lines times"
done

run FetchContent -DDUV_INSTALL=ON -DDUV_WARNINGS_AS_ERRORS=ON
for f in ./lib/libfoo.a ./include/DUV_Portable/DUV_Portable.h ./include/DUV_Portable/version.h; do
    printf '%s\n' "$installed" | grep -qx "$f" || fail "DUV_INSTALL=ON did not install $f"
done
printf '%s\n' "$installed" | grep -q '/libDUV_Portable\.' || fail "DUV_INSTALL=ON did not install the library"
echo "subproject check: ok"
