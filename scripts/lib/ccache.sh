# SPDX-License-Identifier: MIT
# Compiler caching for a run of the stages, sourced by run-tests:
#   ccache_setup
# Where ccache is installed, every compiler that CMake configures runs
# through it (CMake reads the launcher from the environment when it makes a
# build tree), with the cache kept outside the tree as the Debian 13 root is,
# so that each run reuses what an earlier one compiled. A clone hits what an
# earlier clone at the same path left: the log lines name their source by
# the path that the compiler is given, so no path is rewritten relative to
# the tree. Inside the Debian 13 root the tree is always /src, whose cache
# (below this one: its ccache is another version) every clone shares; see
# scripts/lib/debian13.sh. DUV_CCACHE_DIR overrides where the cache is kept;
# DUV_CCACHE=0 turns caching off.
ccache_setup() {
    [ "${DUV_CCACHE:-1}" != 0 ] || return 0
    command -v ccache >/dev/null 2>&1 || return 0
    if [ -n "${DUV_CCACHE_DIR:-}" ]; then
        CCACHE_DIR=$DUV_CCACHE_DIR
    elif [ "$(id -u)" -eq 0 ]; then
        CCACHE_DIR=/var/cache/libduv-portable/ccache
    else
        CCACHE_DIR=${XDG_CACHE_HOME:-$HOME/.cache}/libduv-portable/ccache
    fi
    mkdir -p "$CCACHE_DIR"
    CMAKE_C_COMPILER_LAUNCHER=ccache
    CMAKE_CXX_COMPILER_LAUNCHER=ccache
    export CCACHE_DIR CMAKE_C_COMPILER_LAUNCHER CMAKE_CXX_COMPILER_LAUNCHER
}
