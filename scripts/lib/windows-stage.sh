# SPDX-License-Identifier: MIT
# A Windows stage of one toolchain, whole, sourced by it:
#   windows_stage PRESET
# builds the preset (library, tests and tool) and runs its suite under Wine,
# in the Wine prefix that the toolchain names and with a server of the
# stage's own, then builds the static library with the preset PRESET-static
# and runs windows_install_check on the two trees.
. scripts/lib/presets.sh
. scripts/lib/wine.sh
. scripts/lib/install-check.sh
. scripts/lib/windows-install.sh

windows_stage() {
    preset=$1
    fail() { echo "$preset: $*" >&2; exit 1; }
    work=$(mktemp -d "${TMPDIR:-/tmp}/duv-$preset.XXXXXX")
    trap 'wine_stop; rm -rf "$work"' EXIT
    trap 'exit 1' INT TERM
    tree=$(configure_preset "$preset")
    wine_start "$(cache_value "$tree" DUV_WINEPREFIX)"
    cmake --build --preset "$preset"
    ctest --preset "$preset"
    static_tree=$(configure_preset "$preset-static")
    cmake --build --preset "$preset-static"
    windows_install_check "$tree" "$static_tree" "$work"
    echo "$preset: install check ok"
}
