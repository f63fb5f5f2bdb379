#!/bin/sh
# SPDX-License-Identifier: MIT
# Models the main loops of the aarch64 CRC paths with llvm-mca, where no
# aarch64 machine is at hand: the family's source is compiled to assembly
# for aarch64 as the release build compiles it, each path's main loop (the
# largest block that branches back to its own start) is taken out, and
# llvm-mca reports its cycles per iteration on each processor model. The
# result is bytes per cycle of each loop, and the folding loop's over the
# slicing loop's.
#
#   bench/crc_mca.sh
#
# CXX_AARCH64 names the compiler (default aarch64-linux-gnu-g++) and
# LLVM_MCA the model (default llvm-mca-19; Debian 12's LLVM 14 lacks a
# model of its own for Neoverse N1). MCA_CPUS lists the models.
set -eu
cd "$(dirname "$0")/.."
cxx=${CXX_AARCH64:-aarch64-linux-gnu-g++}
mca=${LLVM_MCA:-llvm-mca-19}
cpus=${MCA_CPUS:-neoverse-n1 neoverse-v1 apple-m1}
work=$(mktemp -d)
trap '[ -n "${MCA_KEEP:-}" ] && cp "$work"/*.s "$MCA_KEEP"/; rm -rf "$work"' EXIT

$cxx -std=c++20 -O3 -DNDEBUG -Iportable/src -S portable/src/arch/aarch64/crc_aarch64.cpp -o "$work/crc.s"

# The loop of the function whose symbol contains $1 with the most
# instructions named $3, into $2.
loop() {
    awk -v fn="$1" -v op="$3" '
        $0 ~ "^_Z[^:]*" fn "[^:]*:$" { inside = 1; n = 0; next }
        inside && /^\t\.size/ { inside = 0 }
        !inside { next }
        /^\.L[0-9A-Za-z_]+:$/ { label[substr($1, 1, length($1) - 1)] = n; next }
        /^\t\./ { next }
        {
            line[++n] = $0
            target = $NF
            if ($1 == "ret") lastReturn = n
            # A conditional branch back past no return: a loop.
            if ($1 ~ /^(b\.?(ne|eq|hi|hs|lo|ls|gt|ge|lt|le|cc|cs)|cbnz|cbz|tbnz|tbz)$/ && (target in label) &&
                label[target] >= lastReturn) {
                count = 0
                for (i = label[target] + 1; i <= n; i++) count += split(line[i], f, "\t") > 1 && f[2] ~ ("^" op)
                if (count > best) { best = count; from = label[target] + 1; to = n }
            }
        }
        END { for (i = from; i <= to; i++) print line[i] }
    ' "$work/crc.s" >"$2"
    [ -s "$2" ] || { echo "no loop found in $1" >&2; exit 1; }
}

# Cycles per iteration of the loop in $1 on model $2.
cycles() {
    "$mca" -mtriple=aarch64 -mcpu="$2" -iterations=1000 "$1" |
        awk '/^Iterations:/ { i = $2 } /^Total Cycles:/ { c = $3 } END { printf "%.2f", c / i }'
}

loop updatePmull "$work/pmull.s" pmull
loop updateSliced "$work/sliced.s" ldr
# Bytes per iteration: the folding loop takes eight 16-byte lanes, the
# slicing loop one 16-byte block.
pmullBytes=128
slicedBytes=16
for f in pmull sliced; do
    echo "== main loop of $f:"
    cat "$work/$f.s"
done
printf '\n%-14s %14s %14s %14s %14s %8s\n' model "pmull cyc/it" "pmull B/cyc" "slicing cyc/it" "slicing B/cyc" ratio
for cpu in $cpus; do
    p=$(cycles "$work/pmull.s" "$cpu")
    s=$(cycles "$work/sliced.s" "$cpu")
    awk -v cpu="$cpu" -v p="$p" -v s="$s" -v pb="$pmullBytes" -v sb="$slicedBytes" 'BEGIN {
        printf "%-14s %14.2f %14.2f %14.2f %14.2f %8.2f\n", cpu, p, pb / p, s, sb / s, (pb / p) / (sb / s) }'
done
