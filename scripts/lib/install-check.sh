# SPDX-License-Identifier: MIT
# Checks of an installed tree, sourced by the stages that install one. The
# stage defines fail MESSAGE, which reports and exits. sh has no local
# variables: those here begin with ic_, to leave the stage's alone.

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

# Builds the C consumer of an installed tree into OUTPUT with the C
# compiler COMPILER (a command, unquoted, so it may carry options) and the
# flags that follow (what pkg-config gave), with the library's warnings as
# errors.
build_c_consumer() {
    ic_output=$1
    ic_cc=$2
    shift 2
    # shellcheck disable=SC2086 # the compiler may be a command with options
    $ic_cc -std=c11 -Wall -Wextra -Wpedantic -Werror tests/install/consumer.c "$@" -o "$ic_output"
}

# Fails for the first FILE (relative to PREFIX) that is missing.
require_files() {
    ic_dir=$1
    shift
    for ic_file in "$@"; do
        [ -f "$ic_dir/$ic_file" ] || fail "missing $ic_file"
    done
}

# Runs an installed duv (the command and its first arguments, such as an
# emulator's) on the samples: its CRC line, and a swap written to OUTDIR.
check_duv_crc() {
    ic_out=$("$@" crc examples/data/check.txt)
    [ "$ic_out" = "$duv_crc_line" ] || fail "duv crc printed '$ic_out'"
}
check_duv_swap() {
    ic_dir=$1
    shift
    "$@" swap -s 4 -o "$ic_dir/items.swapped" examples/data/items.txt
    [ "$(cat "$ic_dir/items.swapped")" = DCBAHGFELKJI ] ||
        fail "duv swap wrote '$(cat "$ic_dir/items.swapped")'"
}

# One line for each file and link below DIR, sorted: its path and its
# content's hash, or where the link points.
snapshot_tree() {
    (cd "$1" && find . -type f -o -type l) | LC_ALL=C sort | while IFS= read -r ic_path; do
        if [ -L "$1/$ic_path" ]; then
            printf '%s -> %s\n' "$ic_path" "$(readlink "$1/$ic_path")"
        else
            printf '%s %s\n' "$ic_path" "$(sha256sum <"$1/$ic_path" | cut -d ' ' -f 1)"
        fi
    done
}
