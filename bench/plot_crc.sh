#!/bin/sh
# SPDX-License-Identifier: MIT
# Draws the CRC's throughput by size, this library's entry point against
# its peers and its own portable loop, from the JSON of one benchmark run:
#
#   bench/plot_crc.sh RUN.json OUT.svg
#
# Each point is the median of the run's repetitions from the aligned start.
# Needs python3 and gnuplot (Debian's gnuplot-nox). A run without the CRC's
# rows (a filtered one) draws nothing and says so.
set -eu
[ "$#" -eq 2 ] || { echo "usage: $0 RUN.json OUT.svg" >&2; exit 2; }
json=$1
out=$2
data=$(mktemp)
trap 'rm -f "$data"' EXIT

python3 - "$json" >"$data" <<'PY'
import json, sys
run = json.load(open(sys.argv[1]))
series = ["duv", "isa-l", "zlib-crc32", "slicing-by-16"]
rates = {}
for b in run["benchmarks"]:
    parts = b.get("run_name", b["name"]).split("/")
    if len(parts) != 4 or parts[0] != "Crc" or parts[3] != "0":
        continue
    if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "median":
        continue
    if "bytes_per_second" in b and parts[1] in series:
        rates[(parts[1], int(parts[2]))] = b["bytes_per_second"] / 2**30
sizes = sorted({size for _, size in rates})
print("size " + " ".join(series))
for size in sizes:
    print(size, " ".join("%.3f" % rates[(s, size)] if (s, size) in rates else "NaN" for s in series))
PY

if [ "$(wc -l <"$data")" -lt 2 ]; then
    echo "plot_crc.sh: no CRC rows in $json; $out left as it was" >&2
    exit 0
fi
context=$(python3 -c 'import json, sys; c = json.load(open(sys.argv[1]))["context"]; print(c.get("crc_path", "?"), c.get("date", ""))' "$json")
gnuplot <<GP
set terminal svg size 720,420 dynamic noenhanced font "sans,12" background "white"
set output "$out"
set title "CRC-32/MPEG-2 throughput by size (path: ${context%% *}; run ${context#* })"
set logscale x 2
set xlabel "bytes per call"
set ylabel "GiB/s"
set key bottom right
set grid
set xtics ("64 B" 64, "256 B" 256, "1 KiB" 1024, "4 KiB" 4096, "64 KiB" 65536, "1 MiB" 1048576)
plot "$data" using 1:2 with linespoints lw 2 title "duv (pcrcComputeData)", \
     "" using 1:3 with linespoints title "ISA-L crc32_ieee", \
     "" using 1:4 with linespoints title "zlib crc32", \
     "" using 1:5 with linespoints title "duv slicing-by-16 alone"
GP
echo "plot_crc.sh: wrote $out"
