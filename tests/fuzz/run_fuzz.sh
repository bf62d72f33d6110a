#!/bin/sh
# run_fuzz.sh SCRATCH TARGET RUNS SEEDS [FLAGS...]: one bounded run of a fuzz target from
# its seed corpus. New inputs it finds go to SCRATCH/corpus, emptied first, so the seeds in
# the source tree stay as they are and every run is the same run.
set -e
dir=$1 exe=$2 runs=$3 seeds=$4
shift 4
rm -rf "$dir"
mkdir -p "$dir/corpus"
cd "$dir"
exec "$exe" -runs="$runs" -seed=1 -max_len=8192 -print_final_stats=1 "$@" corpus "$seeds"
