#!/usr/bin/env bash
# Runs every benchmark program in the given folder, then repeats their BENCH lines together at the end.
# Each runs like a test: headless, with its own temporary user folder (tests/run-test.sh).
set -euo pipefail
dir=${1:?usage: run-bench.sh <bench folder>}
runner="$(cd "$(dirname "$0")/.." && pwd)/tests/run-test.sh"
summary=$(mktemp)
trap 'rm -f "$summary"' EXIT
status=0
shopt -s nullglob
for b in "$dir"/*; do
  [ -x "$b" ] && [ -f "$b" ] || continue
  echo "== $(basename "$b")"
  if ! "$runner" "$b" --benchmark_color=false | tee -a /dev/stderr | sed 's/\x1b\[[0-9;]*m//g' | grep '^BENCH ' >> "$summary"; then status=1; fi
done
echo "== summary"
cat "$summary"
exit $status
