# SPDX-License-Identifier: MIT
# The install check of a Windows build, sourced by the Windows stages after
# wine.sh, install-check.sh and presets.sh: the DLL with its import library
# and the static library, installed side by side into one prefix that is
# then moved, and used from there alone by C programs through pkg-config
# and C++ programs through find_package, of each kind, all run under Wine.
# The DLL is found beside the program that uses it (the installed duv.exe) or
# through WINEPATH (the consumers).
#
#   windows_install_check SHARED_TREE STATIC_TREE WORK
# with the two build trees built with one toolchain (the shared one with the
# tool, the static one with the library alone) and WORK an empty scratch
# directory. What the check needs of the toolchain, the toolchain file left
# in the shared tree's cache (cmake/toolchains/mingw-w64.cmake).
windows_install_check() {
    shared_tree=$1 static_tree=$2 work=$3
    win_toolchain=$(cache_value "$shared_tree" CMAKE_TOOLCHAIN_FILE)
    win_binutils=$(cache_value "$shared_tree" DUV_MINGW_BINUTILS)
    win_cc=$(cache_value "$shared_tree" DUV_MINGW_C_COMMAND)
    win_crt=$(cache_value "$shared_tree" DUV_MINGW_CRT_DLLS)
    # A static link as the toolchain's programs are linked: -static and
    # what the toolchain's driver would leave out of it.
    win_link_static=$(cache_value "$shared_tree" CMAKE_EXE_LINKER_FLAGS)
    if [ -z "$win_cc" ] || [ -z "$win_crt" ]; then
        fail "$shared_tree was not configured with a mingw-w64 toolchain"
    fi
    # Both kinds go into one prefix; duv.exe is the shared build's and finds
    # the DLL beside it.
    cmake --install "$static_tree" --prefix "$work/staged" >/dev/null
    cmake --install "$shared_tree" --prefix "$work/staged" >/dev/null
    version=$(cache_value "$shared_tree" CMAKE_PROJECT_VERSION)
    [ -n "$version" ] || fail "no project version in $shared_tree/CMakeCache.txt"

    prefix=$work/prefix
    move_installed_tree "$work/staged" "$prefix"
    libdir=$prefix/lib
    require_files "$prefix" include/DUV_Portable/DUV_Portable.h include/DUV_Portable.h \
        include/DUV_Portable.hpp bin/duv.exe bin/libDUV_Portable.dll lib/libDUV_Portable.dll.a \
        lib/libDUV_Portable.a lib/pkgconfig/DUV_Portable.pc \
        lib/cmake/DUV_Portable/DUV_PortableConfig.cmake

    # The DLL and the tool need the system's DLLs alone, and the tool the
    # library's DLL besides: the compiler's runtime is linked into each.
    for f in "$prefix/bin/libDUV_Portable.dll" "$prefix/bin/duv.exe"; do
        others=$(windows_imports "$f" |
            grep -vE "^(kernel32|user32|advapi32|libduv_portable|$win_crt)\\.dll\$" | tr '\n' ' ' || true)
        [ -z "$others" ] || fail "$(basename "$f") needs $others"
    done
    windows_imports "$prefix/bin/duv.exe" | grep -qx libduv_portable.dll ||
        fail "duv.exe does not use the DLL"

    # The installed tool, with the DLL beside it.
    check_duv_crc wine "$prefix/bin/duv.exe"
    check_duv_swap "$work" wine "$prefix/bin/duv.exe"

    # pkg-config of the build machine, seeing the installed package alone.
    [ "$(windows_pc --modversion)" = "$version" ] ||
        fail "pkg-config says $(windows_pc --modversion), the project $version"
    windows_pc --static --cflags | grep -q -- -DDUV_PORTABLE_STATIC ||
        fail "pkg-config --static does not define DUV_PORTABLE_STATIC"

    # A consumer of each kind in each language, built and run: the shared
    # ones find the DLL through WINEPATH, the static ones must not import
    # it. A static link takes the archive (-static: the linker would prefer
    # the import library) and the compiler's runtime with it.
    for kind in shared static; do
        if [ "$kind" = shared ]; then pc_static=; link_static=; components=; else
            pc_static=--static; link_static=$win_link_static; components=static; fi
        # What the static link adds goes first, as the toolchain's linker
        # flags do: a whole archive there defines what the package's own
        # libraries would otherwise bring a second time.
        # shellcheck disable=SC2046,SC2086 # flags are words
        build_c_consumer "$work/consumer_c-$kind.exe" "$win_cc" $link_static \
            $(windows_pc $pc_static --cflags) $(windows_pc $pc_static --libs)
        # The toolchain confines packages to the cross root, so the
        # package's own directory is named. The manual pages are the same
        # on every platform, and 90-install checks them.
        cmake -S tests/install -B "$work/cpp-$kind" -G Ninja -DCMAKE_BUILD_TYPE=Release \
            -DCMAKE_TOOLCHAIN_FILE="$win_toolchain" \
            -DDUV_Portable_DIR="$libdir/cmake/DUV_Portable" -DDUV_CONSUMER_MANPAGES=OFF \
            -DDUV_CONSUMER_COMPONENTS="$components" >/dev/null
        cmake --build "$work/cpp-$kind" >"$work/cpp-$kind.log" 2>&1 || {
            cat "$work/cpp-$kind.log"
            fail "the C++ consumers ($kind) do not build"
        }
        for program in "$work/consumer_c-$kind.exe" "$work/cpp-$kind/consumer_cpp.exe"; do
            if windows_imports "$program" | grep -qx libduv_portable.dll; then
                [ "$kind" = shared ] || fail "$(basename "$program") imports the DLL"
            else
                [ "$kind" = static ] || fail "$(basename "$program") does not import the DLL"
            fi
            WINEPATH=$(windows_path "$prefix/bin") wine "$program"
        done
    done
}

# The DLLs that a program imports, one a line, in lower case.
windows_imports() { "${win_binutils}objdump" -p "$1" | awk '/DLL Name:/ { print tolower($3) }'; }

windows_pc() { PKG_CONFIG_LIBDIR="$libdir/pkgconfig" PKG_CONFIG_PATH='' pkg-config "$@" DUV_Portable; }
