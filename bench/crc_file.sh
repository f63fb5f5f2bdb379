#!/bin/sh
# SPDX-License-Identifier: MIT
# duv crc against cksum over one 1 GiB file in the page cache, each run as
# a whole process and timed by the wall clock, the two taking turns; then
# the same over a 1 KiB file, where starting the process is all the cost.
# Prints each one's median and the median of the pairs' ratios (cksum's
# time over duv's; above 1, duv is faster). duv is built in Release in
# build/bench-duv, and the files are made there and removed afterwards.
#
# Environment: RUNS (default 7) pairs of runs; CPUS, a taskset list such as
# 0,1, to run both on those processors only.
set -eu
cd "$(dirname "$0")/.."
runs=${RUNS:-7}
dir=build/bench-duv
cmake -S . -B "$dir" -G Ninja --no-warn-unused-cli -DCMAKE_BUILD_TYPE=Release \
    -DDUV_BUILD_TESTS=OFF -DDUV_BUILD_BENCHMARKS=OFF -DDUV_BUILD_FUZZERS=OFF \
    -DDUV_BUILD_EXAMPLES=OFF >/dev/null
cmake --build "$dir" --target duv >/dev/null
duv=$dir/tools/duv/duv
big=$dir/crc-1GiB.bin
small=$dir/crc-1KiB.bin
trap 'rm -f "$big" "$small"' EXIT INT TERM
head -c 1073741824 /dev/urandom >"$big"
head -c 1024 /dev/urandom >"$small"
cat "$big" >/dev/null

pin=""
if [ -n "${CPUS:-}" ]; then pin="taskset -c $CPUS"; fi

now() { date +%s%N; }

# Seconds of wall time for `times` runs of the command.
timed() {
    times=$1
    shift
    start=$(now)
    i=0
    while [ "$i" -lt "$times" ]; do
        $pin "$@" >/dev/null
        i=$((i + 1))
    done
    echo "$start $(now)" | awk '{ printf "%.6f\n", ($2 - $1) / 1e9 }'
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# The same answer as the stream, which reads the file in one piece.
parts=$("$duv" crc "$big" | cut -d' ' -f1,2)
stream=$("$duv" crc - <"$big")
if [ "$parts" != "$stream" ]; then
    echo "duv crc gave $parts for the file and $stream for the stream" >&2
    exit 1
fi

compare() {
    label=$1 file=$2 times=$3
    rows=$(mktemp)
    i=0
    while [ "$i" -lt "$runs" ]; do
        d=$(timed "$times" "$duv" crc "$file")
        c=$(timed "$times" cksum "$file")
        echo "$d $c" >>"$rows"
        i=$((i + 1))
    done
    d=$(cut -d' ' -f1 "$rows" | median)
    c=$(cut -d' ' -f2 "$rows" | median)
    r=$(awk '{ print $2 / $1 }' "$rows" | median)
    rm -f "$rows"
    printf '%-26s %12.4f s %12.4f s %8.2f\n' "$label" "$d" "$c" "$r"
}

echo
echo "duv crc against cksum, wall time of whole processes (${CPUS:-all} processors, $runs pairs)"
printf '%-26s %14s %14s %8s\n' "file" "duv" "cksum" "ratio"
compare "1 GiB, in the page cache" "$big" 1
compare "1 KiB, 100 runs" "$small" 100
if [ -x /usr/bin/time ]; then
    for tool in "$duv crc" cksum; do
        # shellcheck disable=SC2086 # the pinning and "duv crc" are words to split
        kib=$(/usr/bin/time -f %M $pin $tool "$big" 2>&1 >/dev/null)
        echo "peak memory over 1 GiB, ${tool##*/}: $kib KiB"
    done
fi
