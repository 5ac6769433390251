#!/usr/bin/env bash
# Start-up of the real program to a usable screen, under a private Xvfb:
# milliseconds from starting the executable until its window "Sudoku Qorv"
# exists, shows the cleared screen, and shows the main menu. Target: < 500 ms.
#
#   bash bench/window_startup.sh [PATH/TO/sudoku-qorv] [RUNS]
#
# Use a release build; the probe (e2e-xprobe) is built beside the executable.
set -uo pipefail
EXE=$(readlink -f "${1:-build-release/sudoku-qorv}")
RUNS=${2:-5}
PROBE=$(dirname "$EXE")/e2e-xprobe
[ -x "$EXE" ] && [ -x "$PROBE" ] || { echo "need $EXE and $PROBE (build the release first)" >&2; exit 2; }

if [ -z "${QORV_BENCH_INSIDE_XVFB:-}" ]; then
  command -v xvfb-run >/dev/null || { echo "SKIP: Xvfb is not installed"; exit 0; }
  export QORV_BENCH_INSIDE_XVFB=1
  exec timeout -k 5 300 xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" "$EXE" "$RUNS"
fi

# The first run also loads the GL driver and fonts from disk into the page cache.
"$PROBE" startup "$EXE" >/dev/null 2>&1
for ((run = 1; run <= RUNS; run++)); do
  "$PROBE" startup "$EXE" 2>/dev/null | tr '\n' ' '
  echo
done | awk '
  { for (i = 1; i <= NF; i++) { split($i, kv, "="); sum[kv[1]] += kv[2]; v[kv[1], NR] = kv[2] } print "run " NR ": " $0 }
  END {
    for (k in sum) printf "mean %s %.0f\n", k, sum[k] / NR
  }' | sort
