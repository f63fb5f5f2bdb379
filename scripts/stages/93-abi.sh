# SPDX-License-Identifier: MIT
# Compares the shared library's ABI with the baseline of the last release,
# abi/libDUV_Portable.so.1.abi, using libabigail. Added functions are
# reported and pass; a removed function or a changed function, type or
# symbol version fails with abidiff's report. docs/abi.md says when and how
# the baseline changes.
#
# DUV_ABI_UPDATE=1 writes the baseline from the tree instead of comparing.
set -eu
. scripts/lib/presets.sh
baseline=abi/libDUV_Portable.so.1.abi
build=$(preset_dir abi)

# Sizes and layouts are the architecture's; the baseline is x86-64's.
if [ "$(uname -m)" != x86_64 ]; then
    echo "abi: the baseline describes x86-64; nothing to compare on $(uname -m)"
    exit 0
fi

# The baseline's compiler, at -O0 so that every function keeps debugging
# information of its own (optimised, identical functions may share one).
# Source paths are recorded relative to the tree.
cmake --workflow --preset abi >/dev/null

# The interface as the public headers give it: no private types, no
# locations and no build paths, so that the file changes only with the ABI.
current=$build/libDUV_Portable.so.1.abi
abidw --headers-dir portable/include --drop-private-types --exported-interfaces-only \
    --no-show-locs --no-corpus-path --no-comp-dir-path --type-id-style hash \
    --out-file "$current" "$build/portable/libDUV_Portable.so.1"

if [ "${DUV_ABI_UPDATE:-0}" = 1 ]; then
    mkdir -p abi
    cp "$current" "$baseline"
    echo "abi: wrote $baseline"
    exit 0
fi

# abidiff's status is a set of bits: 1 an error, 2 a usage error, 4 a change
# of the ABI, 8 an incompatible change. A changed function's type is a change
# but not always "incompatible" to abidiff, so the verdict is taken from a
# second run that leaves additions out: any change it still sees fails.
status=0
abidiff "$baseline" "$current" >"$build/abidiff.txt" || status=$?
if [ "$status" = 0 ]; then
    echo "abi: the same as the baseline"
    exit 0
fi
cat "$build/abidiff.txt"
if [ $((status & 3)) != 0 ]; then
    echo "abi: abidiff could not compare (status $status)" >&2
    exit 1
fi
breaking=0
abidiff --no-added-syms "$baseline" "$current" >/dev/null || breaking=$?
if [ "$breaking" != 0 ]; then
    echo "abi: the change above breaks programs built against the baseline (abidiff status $breaking)" >&2
    exit 1
fi
echo "abi: additions only; programs built against the baseline keep working"
