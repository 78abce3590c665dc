#!/bin/sh
# One sweep spread over a job array: every job runs the K-th of N equal,
# consecutive parts of the rows, and the parts joined in order (the header
# once) are the table one call would write.
#
# On a cluster each part is one job of an array, for example with Slurm
#     sbatch --array=1-8 --wrap 'truvex-run --sweep ... --shard $SLURM_ARRAY_TASK_ID/8 --output part-$SLURM_ARRAY_TASK_ID.csv wall.tx5d'
# Here the N parts run one after the other on this machine.
#
# Usage: job_array.sh [N]   (N parts; default 4, or TRUVEX_EXAMPLE_SIZE)
#        TRUVEX_RUN and TRUVEX_EXAMPLES say where truvex-run and the bundled projects are.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
run=${TRUVEX_RUN:-$here/../../build/bin/truvex-run}
examples=${TRUVEX_EXAMPLES:-$here/../../examples}
parts=${1:-${TRUVEX_EXAMPLE_SIZE:-4}}
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT

for k in $(seq 1 "$parts"); do
    "$run" --sweep layer1.phi=28:36:1 --sweep surcharge=0:200:100 --shard "$k/$parts" \
        --output "$folder/part-$k.csv" "$examples/cantilever-sheet-pile-sand-english.tx5d"
done

# The parts joined: the header of the first, the rows of all.
head -n 1 "$folder/part-1.csv" > "$folder/table.csv"
for k in $(seq 1 "$parts"); do
    tail -n +2 "$folder/part-$k.csv" >> "$folder/table.csv"
done

# The whole sweep in one call, for comparison.
"$run" --sweep layer1.phi=28:36:1 --sweep surcharge=0:200:100 \
    --output "$folder/whole.csv" "$examples/cantilever-sheet-pile-sand-english.tx5d"
cmp "$folder/table.csv" "$folder/whole.csv"
echo "$parts parts, $(($(wc -l < "$folder/table.csv") - 1)) rows: the same table as one call"
cut -d, -f1-3,10 "$folder/table.csv" | head -n 6
