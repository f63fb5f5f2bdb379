#!/bin/sh
# SPDX-License-Identifier: MIT
# Builds tests/subproject with the library brought in each way, runs the
# consumers, and installs the enclosing project: by default that installs
# its own library alone, and with DUV_INSTALL=ON the library's files too.
#   tests/subproject/check.sh BUILD_DIR_PREFIX
set -eu
fail() { echo "subproject check: $*" >&2; exit 1; }
[ $# = 1 ] || { echo "usage: $0 BUILD_DIR_PREFIX" >&2; exit 2; }
prefix=$1
source_dir=$(cd "$(dirname "$0")" && pwd)

# how, then the cache settings of the enclosing project.
run() {
    how=$1; shift
    dir=$prefix-$how$(printf '%s' "$*" | tr -c 'A-Za-z0-9_\n' '-')
    rm -rf "$dir" "$dir.installed" "$dir.log"
    cmake -S "$source_dir" -B "$dir" -G Ninja -DDUV_SUBPROJECT_HOW="$how" "$@" >"$dir.log" 2>&1 ||
        { cat "$dir.log"; fail "$how $*: configure failed"; }
    cmake --build "$dir" >"$dir.log" 2>&1 || { cat "$dir.log"; fail "$how $*: build failed"; }
    "$dir/consumer_c" >/dev/null || fail "$how $*: consumer_c failed"
    "$dir/consumer_cpp" >/dev/null || fail "$how $*: consumer_cpp failed"
    cmake --install "$dir" --prefix "$dir.installed" >/dev/null || fail "$how $*: install failed"
    installed=$(cd "$dir.installed" && find . -type f -o -type l | sort)
}

for how in add_subdirectory FetchContent; do
    run "$how"
    [ "$installed" = ./lib/libfoo.a ] ||
        fail "$how: the enclosing project's install put in $(echo "$installed" | tr '\n' ' ')"
done

run FetchContent -DDUV_INSTALL=ON -DDUV_WARNINGS_AS_ERRORS=ON
for f in ./lib/libfoo.a ./include/DUV_Portable/DUV_Portable.h ./include/DUV_Portable/version.h; do
    printf '%s\n' "$installed" | grep -qx "$f" || fail "DUV_INSTALL=ON did not install $f"
done
printf '%s\n' "$installed" | grep -q '/libDUV_Portable\.' || fail "DUV_INSTALL=ON did not install the library"
echo "subproject check: ok"
