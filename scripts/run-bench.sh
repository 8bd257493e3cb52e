#!/usr/bin/env bash
# Runs every benchmark program in the given folder, then repeats their BENCH lines together at the end.
set -euo pipefail
dir=${1:?usage: run-bench.sh <bench folder>}
summary=$(mktemp)
trap 'rm -f "$summary"' EXIT
status=0
shopt -s nullglob
for b in "$dir"/*; do
  [ -x "$b" ] && [ -f "$b" ] || continue
  echo "== $(basename "$b")"
  if ! "$b" | tee -a /dev/stderr | grep '^BENCH ' >> "$summary"; then status=1; fi
done
echo "== summary"
cat "$summary"
exit $status
