#!/usr/bin/env bash
# Reads callgrind's dumps of the game benchmark's counts (each named by what was measured and the times it
# happened: "idle 10", a window at rest and the clock ticks it held; "redraws 30") and prints the median
# instructions per tick of each kind at rest, the ratio of a selected tile's to none's, and the
# instructions of one full redraw.
set -euo pipefail
[ $# -gt 0 ] || { echo "usage: instruction-counts.sh <callgrind dump>..." >&2; exit 2; }
awk '
  function median(list, n,    i, j, t, v) {
    split(list, v, " ")
    for (i = 2; i <= n; ++i) for (j = i; j > 1 && v[j - 1] > v[j]; --j) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
    return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
  }
  FNR == 1 { what = ""; ticks = 0 }
  /^desc: Trigger: Client Request: / { what = $5; ticks = $6 }
  /^(summary|totals): / && what != "" && ticks > 0 {
    perTick[what] = perTick[what] " " $2 / ticks; ++windows[what]; what = ""
  }
  END {
    if (!windows["idle"] || !windows["selected"]) { print "no counted windows at rest" > "/dev/stderr"; exit 1 }
    idle = median(perTick["idle"], windows["idle"]); selected = median(perTick["selected"], windows["selected"])
    printf "BENCH GameIdleInstructionsPerTick %.0f\n", idle
    printf "BENCH GameIdleInstructionsPerTickSelected %.0f\n", selected
    printf "BENCH GameIdleInstructionsSelectedToIdle %.3f x\n", selected / idle
    if (windows["redraws"]) printf "BENCH FullRedrawInstructions %.0f\n", median(perTick["redraws"], windows["redraws"])
  }' "$@"
