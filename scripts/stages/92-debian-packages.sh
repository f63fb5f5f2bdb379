# SPDX-License-Identifier: MIT
# Builds, lint-checks, installs, uses and removes the Debian packages of
# debian/. They are built from a copy of the tree (libduv-portable1,
# libduv-portable-dev, duv), checked with lintian and installed on this
# machine; the C and C++ consumers and the tool are built and run against
# the installed packages with no paths given, and the packages are removed.
# The test suite is not run inside the package build: the other stages run
# it. DUV_DEB_CHECK=1 runs it there too.
set -eu
fail() { echo "debian packages: $*" >&2; exit 1; }
. scripts/lib/install-check.sh
packages="libduv-portable1 libduv-portable-dev duv"

installed() {
    for p in $packages; do
        if dpkg-query -W -f '${Status}\n' "$p" 2>/dev/null | grep -q ' installed$'; then
            echo "$p"
        fi
    done
}
[ -z "$(installed)" ] ||
    fail "already installed, and left alone: $(installed | tr '\n' ' ')(apt-get purge them to run this stage)"

# dpkg-buildpackage writes its packages beside the source directory.
work=build/debian
rm -rf "$work"
mkdir -p "$work/src"
tar -c --exclude=./build --exclude=./.git . | tar -x -C "$work/src"

jobs=$(nproc)
[ "$jobs" -le 6 ] || jobs=6
if [ "${DUV_DEB_CHECK:-0}" = 1 ]; then
    options="parallel=$jobs noddebs"
    profiles=
else
    options="parallel=$jobs noddebs nocheck"
    profiles=-Pnocheck
fi
(cd "$work/src" &&
    DEB_BUILD_OPTIONS=$options dpkg-buildpackage -us -uc -b $profiles >../build.log 2>&1) ||
    { tail -n 40 "$work/build.log"; fail "dpkg-buildpackage failed; the log is $work/build.log"; }
for p in $packages; do
    found=""
    for deb in "$work/${p}_"*.deb; do
        if [ -f "$deb" ]; then found=$deb; fi
    done
    [ -n "$found" ] || fail "no package $p"
done
# Checked in the package: a minimal system may be set to leave manual pages
# out when it installs packages.
dpkg-deb -c "$work/duv_"*.deb | grep -q ' \./usr/share/man/man1/duv\.1\.gz$' ||
    fail "duv has no manual page"

# Errors fail; the warnings that remain are explained in docs/packaging.md.
status=0
lintian --fail-on error --display-info "$work"/*.changes >"$work/lintian.txt" 2>&1 || status=$?
grep -v '^running with root privileges' "$work/lintian.txt" || true
[ "$status" = 0 ] || fail "lintian reports errors (status $status)"

# From here on the machine holds the packages until they are removed.
# Installing them needs root, which sudo gives a developer's account.
as_root=
[ "$(id -u)" -eq 0 ] || as_root=sudo
trap '$as_root env DEBIAN_FRONTEND=noninteractive apt-get purge -y -q $packages >/dev/null 2>&1 || true' EXIT INT TERM
$as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
    "./$work/"*.deb >"$work/install.log" 2>&1 ||
    { cat "$work/install.log"; fail "apt-get install failed"; }

cc=$work/consumers
mkdir -p "$cc"
[ "$(pkg-config --variable=prefix DUV_Portable)" = /usr ] ||
    fail "DUV_Portable.pc names the prefix '$(pkg-config --variable=prefix DUV_Portable)'"
# C: the shared library, then the static one, through pkg-config alone.
# shellcheck disable=SC2046 # pkg-config gives words
build_c_consumer "$cc/consumer_c" cc $(pkg-config --cflags --libs DUV_Portable)
"$cc/consumer_c"
static_libs=$(pkg-config --static --libs DUV_Portable |
    sed 's/-lDUV_Portable/-Wl,-Bstatic -lDUV_Portable -Wl,-Bdynamic/')
# shellcheck disable=SC2046,SC2086 # flags are words
build_c_consumer "$cc/consumer_c_static" cc $(pkg-config --static --cflags DUV_Portable) $static_libs
"$cc/consumer_c_static"
if readelf -d "$cc/consumer_c_static" | grep -q libDUV_Portable; then
    fail "the static C consumer needs the shared library"
fi

# C++: the CMake package, with each kind of the library.
for kind in shared static; do
    cmake -S tests/install -B "$cc/cpp-$kind" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DDUV_CONSUMER_COMPONENTS=$kind -DDUV_CONSUMER_TOOL=OFF >/dev/null
    cmake --build "$cc/cpp-$kind" >/dev/null
    "$cc/cpp-$kind/consumer_cpp"
done
readelf -d "$cc/cpp-shared/consumer_cpp" | grep -q 'NEEDED.*libDUV_Portable.so.1' ||
    fail "the C++ consumer does not use the shared library"
if readelf -d "$cc/cpp-static/consumer_cpp" | grep -q libDUV_Portable; then
    fail "the static C++ consumer needs the shared library"
fi

# The tool.
check_duv_crc duv

# shellcheck disable=SC2086 # $packages is a list of names
$as_root env DEBIAN_FRONTEND=noninteractive apt-get purge -y -q $packages >/dev/null
trap - EXIT INT TERM
[ -z "$(installed)" ] || fail "still installed: $(installed | tr '\n' ' ')"
echo "debian packages: ok"
