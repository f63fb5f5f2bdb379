# SPDX-License-Identifier: MIT
# Wine for a stage, sourced by it:
#   trap wine_stop EXIT; wine_start PREFIX
# The prefix is kept quiet as cmake/wine.env says, for the stage as for the
# toolchains' emulator, and served by one server for the whole stage, so that
# each program starts in a moment instead of starting Wine anew. The
# services that Wine starts beside the first program keep its output open
# for as long as they run, so they are started here, by wineboot (which
# makes the prefix the first time), with no output to hold.
wine_start() {
    WINEPREFIX=$1
    export WINEPREFIX
    # shellcheck disable=SC2046 # one NAME=VALUE word a line
    export $(grep -E '^[A-Z]+=' cmake/wine.env)
    # Wine 10 cannot make a prefix while TMPDIR is set; mktemp does without.
    unset TMPDIR
    mkdir -p "$WINEPREFIX"
    wineserver -p >/dev/null 2>&1 </dev/null
    wineboot -i >/dev/null 2>&1 </dev/null
}

# Stops the stage's server, and with it every program it still runs.
wine_stop() {
    [ -z "${WINEPREFIX:-}" ] || wineserver -k >/dev/null 2>&1 || true
}

# A Windows path list entry for a directory of this machine: Wine's drive Z:
# is the root of the file system.
windows_path() { printf 'Z:%s' "$1" | tr / '\134'; }
