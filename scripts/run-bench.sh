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
# Two comparisons once more in instructions, under callgrind, where the machine's noise cannot reach them
# (the programs count only those stretches when they find themselves under valgrind): whether a selected
# tile costs anything at rest, and whether the GL engine costs more than the software engine at rest,
# differences too small or too noisy for CPU time on a shared machine to show; and a full redraw, whose time
# differs by half from one machine to the next. The figures are the game thread's (the dumps ending in -01):
# slowed fiftyfold under valgrind, the mixer's thread (and in the game benchmark the music cache's renderer,
# the intro's tune asked for at the start) run on through the stretches, where natively they are done
# seconds before. That no
# other thread wakes more at rest is what GameWakeupsPerSecond[Selected] and BoardIdleWakeupsRatio show.
count_instructions() {   # <bench> <ratio>... -- <arguments>
  local bench=$1; shift
  local ratios=()
  while [ "$1" != "--" ]; do ratios+=(--ratio "$1"); shift; done
  shift
  [ -x "$dir/$bench" ] || return 0
  echo "== $bench under callgrind"
  local counts
  counts=$(mktemp -d)
  if "$runner" valgrind --tool=callgrind --separate-threads=yes --callgrind-out-file="$counts/count.%p" \
       "$dir/$bench" "$@" >&2; then
    "$scripts_dir/instruction-counts.sh" "${ratios[@]}" "$counts"/count.*.*-01 >> "$summary" || status=1
  else
    status=1
  fi
  rm -rf "$counts"
}
if command -v valgrind >/dev/null; then
  scripts_dir="$(cd "$(dirname "$0")" && pwd)"
  count_instructions game_bench \
    GameIdleInstructionsSelectedToIdle=GameIdleInstructionsPerTickSelected/GameIdleInstructionsPerTick -- 10
  count_instructions board_idle_bench \
    BoardIdleInstructionsRatio=BoardIdleInstructionsPerTickGL/BoardIdleInstructionsPerTick -- 10 2
fi
echo "== summary"
cat "$summary"
exit $status
