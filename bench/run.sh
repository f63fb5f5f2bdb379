#!/bin/sh
# SPDX-License-Identifier: MIT
# Builds the benchmarks (the bench preset, as CI does) and runs them all
# five times over, the repetitions of every benchmark shuffled among the
# others so that a drift in the machine's load falls on a benchmark and its
# peers alike; the closing table compares the medians. It says first which
# processor it runs on and when, and the program which CRC path it takes.
# The run is also kept as JSON beside the program, and its CRC rows drawn
# into docs/performance-crc.svg.
# Any arguments go to the benchmark program, for example
# --benchmark_filter=Crc.
#
# BENCH_DIR names a build directory whose benchmarks are built already, to
# run those in place of the preset's.
set -eu
cd "$(dirname "$0")/.."
if [ -n "${BENCH_DIR:-}" ]; then
    dir=$BENCH_DIR
else
    sh scripts/stages/25-bench-build.sh >/dev/null
    dir=build/bench
fi
json=$dir/bench/run.json
# The processor, for the record: each one measured keeps its own table.
awk -F': *' '/^vendor_id/ { v = $2 } /^cpu family/ { f = $2 } /^model\t/ { m = $2 } /^model name/ { n = $2 }
    /^$/ { exit } END { printf "Processor: %s family %s model %s (%s)\n", v, f, m, n }' /proc/cpuinfo
date -u '+Run: %Y-%m-%d %H:%M UTC'
"$dir/bench/duv_bench" --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true \
    --benchmark_report_aggregates_only=true --benchmark_out="$json" --benchmark_out_format=json "$@"
sh bench/plot_crc.sh "$json" docs/performance-crc.svg
# duv crc against cksum over a 1 GiB file, whole processes.
sh bench/crc_file.sh
