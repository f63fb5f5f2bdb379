#!/bin/sh
# SPDX-License-Identifier: MIT
# Models the main loops of the CRC paths with llvm-mca, for the processors
# that are not at hand: each family's source is compiled to assembly as the
# release build compiles it, each path's loop is taken out (the block that
# branches back to its own start with the most instructions of a kind, or
# with exactly so many), and llvm-mca reports its cycles per iteration on
# each processor model.
#
#   bench/crc_mca.sh            # both families
#   bench/crc_mca.sh aarch64    # or one of them: aarch64, x86_64
#
# aarch64: bytes per cycle of the PMULL and slicing loops, and the one's
# over the other's. x86-64: cycles per 64 bytes of the 512-bit path's main
# loop and of its one pass, in the bytes' order and in the bits' order
# (GFNI), and of the 256-bit path's main loop; and whole calls of 64 bytes
# to 1 KiB, each size fixed at build time so that the compiler unrolls the
# call into straight code: the cycles of one call by itself (its latency)
# and per call over a hundred in a row (its throughput).
#
# CXX_AARCH64 and CXX_X86_64 name the compilers (default
# aarch64-linux-gnu-g++ and g++), LLVM_MCA the model (default llvm-mca-19;
# Debian 12's LLVM 14 lacks a model of its own for Neoverse N1; a command of
# several words, such as one that runs it inside another root, is split on
# spaces, and reads the loop from its standard input). MCA_CPUS and
# MCA_X86_CPUS list the models.
set -eu
cd "$(dirname "$0")/.."
families=${1:-aarch64 x86_64}
mca=${LLVM_MCA:-llvm-mca-19}
work=$(mktemp -d)
trap '[ -n "${MCA_KEEP:-}" ] && cp "$work"/*.s "$MCA_KEEP"/; rm -rf "$work"' EXIT

# The loop of the function whose symbol contains $1 with the most
# instructions named $3 (or, given $4, the first with exactly $4 of them),
# from the assembly in $5, into $2.
loop() {
    awk -v fn="$1" -v op="$3" -v exactly="${4:-}" '
        $0 ~ "^_Z[^:]*" fn "[^:]*:$" { inside = 1; n = 0; lastReturn = 0; split("", label); next }
        inside && /^\t\.size/ { inside = 0 }
        !inside { next }
        /^\.L[0-9A-Za-z_]+:$/ { label[substr($1, 1, length($1) - 1)] = n; next }
        /^\t\./ || /^[ \t]*#/ { next }
        {
            line[++n] = $0
            target = $NF
            if ($1 == "ret") lastReturn = n
            # A conditional branch back past no return: a loop.
            if ($1 ~ /^(b\.?(ne|eq|hi|hs|lo|ls|gt|ge|lt|le|cc|cs)|cbnz|cbz|tbnz|tbz|j(ne|e|a|ae|b|be|g|ge|l|le))$/ &&
                (target in label) && label[target] >= lastReturn) {
                count = 0
                for (i = label[target] + 1; i <= n; i++) count += split(line[i], f, "\t") > 1 && f[2] ~ ("^" op)
                if (exactly != "" ? count == exactly && !found : count > best) {
                    best = count; found = 1; text = ""
                    for (i = label[target] + 1; i <= n; i++) text = text line[i] "\n"
                }
            }
        }
        END { printf "%s", text }
    ' "$5" >"$2"
    [ -s "$2" ] || { echo "no loop found in $1" >&2; exit 1; }
}

# Cycles per iteration of the loop in $1 on model $2 of triple $3, over
# $4 iterations (1000 unless given).
cycles() {
    # shellcheck disable=SC2086 # LLVM_MCA may be a command with arguments
    $mca -mtriple="$3" -mcpu="$2" -iterations="${4:-1000}" <"$1" 2>/dev/null |
        awk '/^Iterations:/ { i = $2 } /^Total Cycles:/ { c = $3 } END { printf "%.2f", c / i }'
}

aarch64() {
    cxx=${CXX_AARCH64:-aarch64-linux-gnu-g++}
    cpus=${MCA_CPUS:-neoverse-n1 neoverse-v1 apple-m1}
    $cxx -std=c++20 -O3 -DNDEBUG -Iportable/src -S portable/src/arch/aarch64/crc_aarch64.cpp -o "$work/a64.s"
    loop updatePmull "$work/pmull.s" pmull "" "$work/a64.s"
    loop updateSlicingBy16 "$work/sliced.s" ldr "" "$work/a64.s"
    # Bytes per iteration: the folding loop takes eight 16-byte lanes, the
    # slicing loop one 16-byte block.
    pmullBytes=128
    slicedBytes=16
    for f in pmull sliced; do
        echo "== main loop of $f:"
        cat "$work/$f.s"
    done
    printf '\n%-14s %14s %14s %14s %14s %8s\n' model "pmull cyc/it" "pmull B/cyc" "slicing cyc/it" "slicing B/cyc" \
        ratio
    for cpu in $cpus; do
        p=$(cycles "$work/pmull.s" "$cpu" aarch64)
        s=$(cycles "$work/sliced.s" "$cpu" aarch64)
        awk -v cpu="$cpu" -v p="$p" -v s="$s" -v pb="$pmullBytes" -v sb="$slicedBytes" 'BEGIN {
            printf "%-14s %14.2f %14.2f %14.2f %14.2f %8.2f\n", cpu, p, pb / p, s, sb / s, (pb / p) / (sb / s) }'
    done
}

x86_64() {
    cxx=${CXX_X86_64:-g++}
    cpus=${MCA_X86_CPUS:-sapphirerapids icelake-server znver4}
    $cxx -std=c++20 -O3 -DNDEBUG -Iportable/src -S portable/src/arch/x86_64/crc_x86_64.cpp -o "$work/x64.s"
    # The main loops fold eight 64-byte registers (four 32-byte ones in the
    # 256-bit path) with two products each; the one pass takes 64 bytes an
    # iteration with two.
    for order in Bytes Bits; do
        loop "updateFolding512Ordered[^:]*${order}E[^:]*part" "$work/main-$order.s" vpclmulqdq "" "$work/x64.s"
        # The one pass, inlined or not.
        loop "(updateFolding512Ordered|updateWideOnePass)[^:]*${order}E[^.:]*m" "$work/pass-$order.s" vpclmulqdq 2 \
            "$work/x64.s"
    done
    loop updateFolding256 "$work/main-256.s" vpclmulqdq "" "$work/x64.s"
    for f in main-Bytes pass-Bytes main-Bits pass-Bits main-256; do
        echo "== loop $f:"
        cat "$work/$f.s"
    done
    printf '\ncycles per 64 bytes\n%-16s %10s %10s %10s %10s %10s\n' model "512 loop" "512 pass" "gfni loop" \
        "gfni pass" "256 loop"
    for cpu in $cpus; do
        printf '%-16s' "$cpu"
        for f in main-Bytes:8 pass-Bytes:1 main-Bits:8 pass-Bits:1 main-256:2; do
            c=$(cycles "$work/${f%:*}.s" "$cpu" x86_64)
            awk -v c="$c" -v per="${f#*:}" 'BEGIN { printf " %10.2f", c / per }'
        done
        echo
    done

    # One TU with the family source and a function per kernel and size.
    {
        echo '#include "arch/x86_64/crc_x86_64.cpp"'
        for n in 64 128 256 512 1024; do
            echo "PCRC_WIDE_TARGET uint32_t bytes$n(uint32_t c, const unsigned char* p) {"
            echo "    return pcrc::updateWideOnePass<pcrc::Bytes>(c, p, $n); }"
            echo "PCRC_WIDE_TARGET uint32_t bits$n(uint32_t c, const unsigned char* p) {"
            echo "    return pcrc::updateWideOnePass<pcrc::Bits>(c, p, $n); }"
            echo "PCRC_WIDE_TARGET uint32_t mid$n(uint32_t c, const unsigned char* p) {"
            echo "    return pcrc::updateFolding256(c, p, $n); }"
        done
    } >"$work/calls.cpp"
    $cxx -std=c++20 -O3 -DNDEBUG -Iportable/src -S "$work/calls.cpp" -o "$work/calls.s"
    printf '
one call, cycles alone / per call of a hundred
%-16s %6s %14s %14s %14s
' model bytes         "512 pass" "gfni pass" "256 path"
    for cpu in $cpus; do
        for n in 64 128 256 512 1024; do
            printf '%-16s %6s' "$cpu" "$n"
            for kernel in bytes bits mid; do
                awk -v fn="$kernel$n" '$0 ~ "^_Z[0-9]*" fn "jPKh:$" { inside = 1; next }
                    inside && /^\t\.size/ { exit }
                    inside && !/^\t\./ && !/^[ \t]*#/ && !/^\./ { print }' "$work/calls.s" >"$work/call.s"
                [ -s "$work/call.s" ] || { echo "no function $kernel$n" >&2; exit 1; }
                alone=$(cycles "$work/call.s" "$cpu" x86_64 1)
                many=$(cycles "$work/call.s" "$cpu" x86_64 100)
                printf ' %14s' "$alone / $many"
            done
            echo
        done
    done
}

for family in $families; do
    case $family in
        aarch64) aarch64 ;;
        x86_64) x86_64 ;;
        *) echo "unknown family: $family" >&2; exit 2 ;;
    esac
done
