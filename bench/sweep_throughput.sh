#!/bin/sh
# Throughput of truvex-run --sweep over 10,000 variants of the free-head
# pile of bench_pile (100 strengths of the top clay layer times 100 uniform
# surcharges). Prints analyses per second; the machine's load is printed
# alongside, since the figure is a wall-clock time.
#
# Usage: bench/sweep_throughput.sh [path/to/truvex-run]
set -eu
run=${1:-build/bin/truvex-run}
project="$(dirname "$0")/free-head-pile-soft-clay-si.tx5d"
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT

now() { date +%s.%N; }

uptime
start=$(now)
"$run" --sweep layer1.c=10:19.95:0.1 --sweep surcharge=0:9.95:0.1 --output "$folder/sweep.csv" "$project" >/dev/null
end=$(now)
runs=$(($(wc -l <"$folder/sweep.csv") - 1))
echo "$runs $start $end" | awk '{ printf "%d variants: %.0f analyses/s (%.2f s)\n", $1, $1 / ($3 - $2), $3 - $2 }'
