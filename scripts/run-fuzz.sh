#!/usr/bin/env bash
# Runs every fuzz target in the given folder for the given number of seconds, one after the other, each with
# its own corpus folder under fuzz-corpus/ (kept between runs, not committed). A target named
# fuzz_<area>_<kind> also starts from the committed seed files in fuzz/<area>/seeds/<kind>/ when present.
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
  seeds=()
  if [[ "$name" =~ ^fuzz_([a-z]+)_([a-z]+)$ ]] && [ -d "fuzz/${BASH_REMATCH[1]}/seeds/${BASH_REMATCH[2]}" ]; then
    seeds=("fuzz/${BASH_REMATCH[1]}/seeds/${BASH_REMATCH[2]}")
  fi
  "$f" -max_total_time="$seconds" -print_final_stats=1 "$corpus" "${seeds[@]}"
done
