#!/usr/bin/env bash
# Reads callgrind's dumps of a benchmark's counted stretches (bench/support/InstructionCount.h: each named
# by its figure and what to divide the count by, "GameIdleInstructionsPerTick 10") and prints each figure
# as the median over its stretches, then the ratios asked for.
# Usage: instruction-counts.sh [--ratio NAME=FIGURE/FIGURE]... <callgrind dump>...
set -euo pipefail
ratios=()
while [ $# -gt 0 ] && [ "$1" = "--ratio" ]; do ratios+=("$2"); shift 2; done
[ $# -gt 0 ] || { echo "usage: instruction-counts.sh [--ratio NAME=A/B]... <callgrind dump>..." >&2; exit 2; }
awk -v ratios="${ratios[*]-}" '
  function median(list, n,    i, j, t, v) {
    split(list, v, " ")
    for (i = 2; i <= n; ++i) for (j = i; j > 1 && v[j - 1] > v[j]; --j) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
    return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
  }
  FNR == 1 { figure = ""; times = 0 }
  /^desc: Trigger: Client Request: / { figure = $5; times = $6 }
  /^(summary|totals): / && figure != "" && times > 0 {
    if (!(figure in counts)) order[++figures] = figure
    counts[figure] = counts[figure] " " $2 / times; ++stretches[figure]; figure = ""
  }
  END {
    if (!figures) { print "no counted stretches in the dumps" > "/dev/stderr"; exit 1 }
    for (f = 1; f <= figures; ++f) {
      value[order[f]] = median(counts[order[f]], stretches[order[f]])
      printf "BENCH %s %.0f\n", order[f], value[order[f]]
    }
    n = split(ratios, asked, " ")
    for (r = 1; r <= n; ++r) {
      split(asked[r], parts, "[=/]")
      if (!(parts[2] in value) || !(parts[3] in value) || value[parts[3]] == 0) {
        print "no figures for the ratio " asked[r] > "/dev/stderr"; exit 1
      }
      printf "BENCH %s %.3f x\n", parts[1], value[parts[2]] / value[parts[3]]
    }
  }' "$@"
