#!/usr/bin/env bash
# Runs every fuzz target in the given folder for the given number of seconds, one after the other, each with
# its own corpus folder under fuzz-corpus/ (kept between runs, not committed).
set -euo pipefail
dir=${1:?usage: run-fuzz.sh <fuzz folder> <seconds>}
seconds=${2:-60}
shopt -s nullglob
for f in "$dir"/*; do
  [ -x "$f" ] && [ -f "$f" ] || continue
  name=$(basename "$f")
  corpus="fuzz-corpus/$name"
  mkdir -p "$corpus"
  echo "== $name for ${seconds}s"
  "$f" -max_total_time="$seconds" -print_final_stats=1 "$corpus"
done
