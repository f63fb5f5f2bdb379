# SPDX-License-Identifier: MIT
# Installs the library (headers, shared library, CMake package, pkg-config
# file) and duv into a temporary prefix, moves the tree somewhere else, and
# builds and runs programs against the moved copy alone: a C program through
# pkg-config, a C++ program through find_package, the examples, and the
# installed duv on the shipped samples.
# DUV_INSTALL_KIND=static does the same with the static library, then
# installs both kinds into one prefix: the static install, second, must
# leave every file of the shared one's as it was.
set -eu
kind=${DUV_INSTALL_KIND:-shared}
case $kind in
    shared | static) ;;
    *) echo "DUV_INSTALL_KIND must be shared or static, not '$kind'" >&2; exit 2 ;;
esac
fail() { echo "install check ($kind): $*" >&2; exit 1; }
. scripts/lib/install-check.sh
. scripts/lib/presets.sh

build=$(preset_dir "install-$kind")
work=$(mktemp -d "${TMPDIR:-/tmp}/duv-install.XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM

# Alone in its prefix, a static build installs the tool when asked.
if [ "$kind" = static ]; then
    cmake --preset install-static -DDUV_INSTALL_TOOL=ON >/dev/null
else
    cmake --preset install-shared >/dev/null
fi
cmake --build --preset "install-$kind"
cmake --install "$build" --prefix "$work/staged" >/dev/null
version=$(cache_value "$build" CMAKE_PROJECT_VERSION)
[ -n "$version" ] || fail "no project version in $build/CMakeCache.txt"

prefix=$work/prefix
move_installed_tree "$work/staged" "$prefix"

pc=$(find "$prefix" -name DUV_Portable.pc)
[ -n "$pc" ] || fail "no DUV_Portable.pc"
libdir=$(dirname "$(dirname "$pc")")
require_files "$prefix" include/DUV_Portable/DUV_Portable.h include/DUV_Portable/DUV_Portable.hpp \
    include/DUV_Portable/phashtable.h include/DUV_Portable.h include/DUV_Portable.hpp bin/duv
require_files "$libdir/cmake/DUV_Portable" DUV_PortableConfig.cmake DUV_PortableConfigVersion.cmake
if [ "$kind" = shared ]; then
    [ -f "$libdir/libDUV_Portable.so.$version" ] || fail "missing libDUV_Portable.so.$version"
    [ "$(readlink "$libdir/libDUV_Portable.so.1")" = "libDUV_Portable.so.$version" ] ||
        fail "libDUV_Portable.so.1 does not point at libDUV_Portable.so.$version"
    [ "$(readlink "$libdir/libDUV_Portable.so")" = libDUV_Portable.so.1 ] ||
        fail "libDUV_Portable.so does not point at libDUV_Portable.so.1"
    soname=$(objdump -p "$libdir/libDUV_Portable.so.$version" | awk '$1 == "SONAME" { print $2 }')
    [ "$soname" = libDUV_Portable.so.1 ] || fail "SONAME is '$soname'"
    static_flag=
else
    [ -f "$libdir/libDUV_Portable.a" ] || fail "missing libDUV_Portable.a"
    if ls "$libdir"/libDUV_Portable.so* >/dev/null 2>&1; then fail "a static build installed a .so"; fi
    static_flag=--static
fi

# C, through pkg-config.
export PKG_CONFIG_PATH="$libdir/pkgconfig"
# The project's version, the installed header's and pkg-config's agree; the
# consumers check the loaded library's against the header's.
[ "$(pkg-config --modversion DUV_Portable)" = "$version" ] ||
    fail "pkg-config says $(pkg-config --modversion DUV_Portable), the project $version"
# shellcheck disable=SC2046 # pkg-config gives words
header_version=$(printf '#include <DUV_Portable.h>\nDUV_PORTABLE_VERSION_STRING\n' |
    cc -E -P $(pkg-config --cflags DUV_Portable) - | tail -n 1)
[ "$header_version" = "\"$version\"" ] ||
    fail "DUV_PORTABLE_VERSION_STRING is $header_version, the project $version"
# shellcheck disable=SC2046 # pkg-config gives words
build_c_consumer "$work/consumer_c" cc \
    $(pkg-config $static_flag --cflags DUV_Portable) $(pkg-config $static_flag --libs DUV_Portable)
LD_LIBRARY_PATH="$libdir" "$work/consumer_c"

# The same program from a meson project, through its pkg-config method.
meson_static=false
[ "$kind" = shared ] || meson_static=true
meson setup "$work/meson" tests/install/meson -Dstatic=$meson_static >"$work/meson.log" 2>&1 ||
    { cat "$work/meson.log"; fail "meson setup failed"; }
meson compile -C "$work/meson" >>"$work/meson.log" 2>&1 || { cat "$work/meson.log"; fail "meson compile failed"; }
LD_LIBRARY_PATH="$libdir" "$work/meson/consumer_c"

# C++, through find_package.
cmake -S tests/install -B "$work/cpp" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$work/cpp" >/dev/null
"$work/cpp/consumer_cpp"

# Below C++17 the C++ layer says what it needs, and nothing else.
if [ "$kind" = shared ]; then
    compilers=c++
    ! command -v clang++ >/dev/null || compilers="$compilers clang++"
    for cxx in $compilers; do
        for std in c++11 c++14; do
            if out=$(printf '#include <DUV_Portable.hpp>\n' |
                     $cxx -std=$std -fsyntax-only -I"$prefix/include" -x c++ - 2>&1); then
                fail "DUV_Portable.hpp compiled with $cxx -std=$std"
            fi
            if [ "$(printf '%s\n' "$out" | grep -c 'error:')" != 1 ] ||
               ! printf '%s\n' "$out" | grep -q 'needs C++17 or later'; then
                fail "DUV_Portable.hpp with $cxx -std=$std: $out"
            fi
        done
    done
fi

# The examples, built on their own against the installed package.
cmake -S examples -B "$work/examples" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$work/examples" >/dev/null
# Their results join the summary through the JUnit file in the build tree.
ctest --test-dir "$work/examples" --output-on-failure --no-tests=error \
    --output-junit "$build/junit.xml"

# The installed tool, found through its own run path.
check_duv_crc "$prefix/bin/duv"
check_duv_swap "$work" "$prefix/bin/duv"
# Inside another project's tree, by add_subdirectory and by FetchContent:
# the library alone, without GoogleTest, the same consumers against its
# target, and nothing of the enclosing project's changed.
if [ "$kind" = shared ]; then
    tests/subproject/check.sh "$build-subproject"
    # Without GoogleTest the test suite's configure says what to do.
    if out=$(cmake -S . -B "$build-nogtest" -G Ninja -DDUV_BUILD_TESTS=ON \
             -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON 2>&1); then
        fail "configured the tests without GoogleTest"
    fi
    if ! printf '%s\n' "$out" | grep -q 'libgtest-dev' || ! printf '%s\n' "$out" | grep -q 'DUV_BUILD_TESTS=OFF'; then
        fail "the configure without GoogleTest said: $out"
    fi
    rm -rf "$build-nogtest"
fi

# Both kinds in one prefix: the shared build first, then the static one, as
# the stage's own build makes it by default (no tool).
if [ "$kind" = static ]; then
    cmake --preset install-shared >/dev/null
    cmake --build --preset install-shared >/dev/null
    cmake --preset install-static -UDUV_INSTALL_TOOL >/dev/null
    both=$work/both
    cmake --install "$(preset_dir install-shared)" --prefix "$both" >/dev/null
    snapshot_tree "$both" >"$work/first"
    cmake --install "$build" --prefix "$both" >/dev/null
    snapshot_tree "$both" >"$work/second"
    changed=$(LC_ALL=C comm -23 "$work/first" "$work/second")
    [ -z "$changed" ] || fail "the static install changed or removed the shared one's: $changed"
    added=$(LC_ALL=C comm -13 "$work/first" "$work/second" | sed 's/ [^ ]*$//' |
        grep -v -e '/libDUV_Portable\.a$' -e '/DUV_PortableStaticTargets[-a-z]*\.cmake$' || true)
    [ -z "$added" ] || fail "the static install added files not its own: $added"
    # A project with no language gets the shared library; one that asks for
    # the static component gets that.
    cmake -S tests/install/none -B "$work/none" -DCMAKE_PREFIX_PATH="$both" >"$work/none.log" 2>&1 ||
        { cat "$work/none.log"; fail "a languageless project could not find the package"; }
    cmake -S tests/install -B "$work/both-static" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_PREFIX_PATH="$both" -DDUV_CONSUMER_COMPONENTS=static >/dev/null
    cmake --build "$work/both-static" >/dev/null
    "$work/both-static/consumer_cpp"
    check_duv_crc "$both/bin/duv"
fi
echo "install check ($kind): ok"
