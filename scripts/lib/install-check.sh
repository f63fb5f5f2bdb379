# SPDX-License-Identifier: MIT
# Checks of an installed tree, sourced by the stages that install one. The
# stage defines fail MESSAGE, which reports and exits.

# What `duv crc` prints for the shipped sample, wherever it runs.
duv_crc_line="0376e6e7 9 examples/data/check.txt"

# Moves an installed tree from STAGED to PREFIX: a moved tree must still
# work, so nothing in it may name where it was put.
move_installed_tree() {
    mv "$1" "$2"
    if grep -rlq "$1" "$2"; then
        fail "files that name the staging prefix: $(grep -rl "$1" "$2")"
    fi
}

# Fails for the first FILE (relative to PREFIX) that is missing.
require_files() {
    prefix=$1
    shift
    for f in "$@"; do
        [ -f "$prefix/$f" ] || fail "missing $f"
    done
}

# Runs an installed duv (the command and its first arguments, such as an
# emulator's) on the samples: its CRC line, and a swap written to OUTDIR.
check_duv_crc() {
    out=$("$@" crc examples/data/check.txt)
    [ "$out" = "$duv_crc_line" ] || fail "duv crc printed '$out'"
}
check_duv_swap() {
    outdir=$1
    shift
    "$@" swap -s 4 -o "$outdir/items.swapped" examples/data/items.txt
    [ "$(cat "$outdir/items.swapped")" = DCBAHGFELKJI ] ||
        fail "duv swap wrote '$(cat "$outdir/items.swapped")'"
}
