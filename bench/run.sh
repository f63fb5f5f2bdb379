#!/bin/sh
# SPDX-License-Identifier: MIT
# Builds the benchmarks in build/bench (as CI does) and runs them all five
# times over, the repetitions of every benchmark shuffled among the others
# so that a drift in the machine's load falls on a benchmark and its peers
# alike; the closing table compares the medians. Any arguments go to the
# benchmark program, for example --benchmark_filter=Crc.
set -eu
cd "$(dirname "$0")/.."
sh scripts/stages/25-bench-build.sh >/dev/null
build/bench/bench/duv_bench --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true \
    --benchmark_report_aggregates_only=true "$@"
# duv crc against cksum over a 1 GiB file, whole processes.
sh bench/crc_file.sh
