#!/bin/sh
# Throughput of truvex-run over 200 copies of the heaviest bundled example:
# all files in one call against one call per file. Prints analyses per
# second for each; the machine's load is printed alongside, since the
# figures are wall-clock times.
#
# Usage: bench/batch_throughput.sh [path/to/truvex-run] [copies]
set -eu
run=${1:-build/bin/truvex-run}
copies=${2:-200}
example="$(dirname "$0")/../examples/bored-pile-wall-seven-soil-types-si.tx5d"
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT

i=1
while [ "$i" -le "$copies" ]; do
    cp "$example" "$folder/copy-$i.tx5d"
    i=$((i + 1))
done

now() { date +%s.%N; }
rate() { echo "$copies $1 $2" | awk '{ printf "%.0f analyses/s (%.3f s)", $1 / ($3 - $2), $3 - $2 }'; }

uptime
start=$(now)
"$run" "$folder"/copy-*.tx5d >/dev/null
echo "one call:          $(rate "$start" "$(now)")"

start=$(now)
for file in "$folder"/copy-*.tx5d; do
    "$run" "$file" >/dev/null
done
echo "one call per file: $(rate "$start" "$(now)")"
