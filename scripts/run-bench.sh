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
# The game once more on a virtual X server, where players' desktops present through the X server: each
# shown frame waits for its reply there, and the window's pixels are shared with the server.
if [ -x "$dir/game_bench" ] && command -v xvfb-run >/dev/null; then
  echo "== game_bench on Xvfb"
  if ! SDL_VIDEODRIVER=x11 QT_QPA_PLATFORM=xcb SORVALY_BENCH_SUFFIX=OnX \
       xvfb-run -a -s "-screen 0 1024x768x24" "$runner" "$dir/game_bench" \
       | tee -a /dev/stderr | grep '^BENCH ' >> "$summary"; then status=1; fi
fi
# The game's full redraw and its comparison at rest once more in instructions, under callgrind: whether a
# selected tile costs anything at rest is a difference too small for CPU time on a shared machine to show,
# and a redraw's time differs by half from one machine to the next (the program counts only these when it
# finds itself under valgrind). The figures are the game thread's instructions per clock tick, medians of
# the windows, and per redraw (the dumps ending in -01); that no other thread wakes at rest is what
# GameWakeupsPerSecond[Selected] show.
if [ -x "$dir/game_bench" ] && command -v valgrind >/dev/null; then
  echo "== game_bench under callgrind"
  counts=$(mktemp -d)
  if "$runner" valgrind --tool=callgrind --separate-threads=yes --callgrind-out-file="$counts/count.%p" \
       "$dir/game_bench" 10 >&2; then
    scripts_dir="$(cd "$(dirname "$0")" && pwd)"
    if ! "$scripts_dir/instruction-counts.sh" "$counts"/count.*.*-01 >> "$summary"; then status=1; fi
  else
    status=1
  fi
  rm -rf "$counts"
fi
echo "== summary"
cat "$summary"
exit $status
