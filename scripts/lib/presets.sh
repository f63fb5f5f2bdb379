# SPDX-License-Identifier: MIT
# Directories and settings that the presets and build trees hold, read
# from there, sourced by the stages:
#   preset_dir PRESET             the configure preset's build directory
#   preset_env PRESET NAME        what the test preset sets NAME to
#   cache_value BUILD_DIR NAME    a variable of a configured build tree
#   configure_preset PRESET       configures it, its output on stderr, and
#                                 prints its build directory as cmake says
# The last needs no python, which the Debian 13 root does not have.
preset_dir() { python3 scripts/lib/presets.py binary-dir "$1"; }
preset_env() { python3 scripts/lib/presets.py environment "$1" "$2"; }
configure_preset() {
    cp_out=$(cmake --preset "$1") || { printf '%s\n' "$cp_out" >&2; return 1; }
    printf '%s\n' "$cp_out" >&2
    printf '%s\n' "$cp_out" | sed -n 's/^-- Build files have been written to: //p'
}
cache_value() { sed -n "s/^$2:[A-Z]*=//p" "$1/CMakeCache.txt"; }
