#!/usr/bin/env bash
# CPU the real program uses while it waits at the main menu, over 10 s under
# a private Xvfb, as a share of one core (user + system time of all its
# threads: the window's 30 Hz tick and the menu's 30 Hz key poll). Target: < 2%.
#
#   bash bench/window_idle_cpu.sh [PATH/TO/sudoku-qorv] [SECONDS]
set -uo pipefail
EXE=$(readlink -f "${1:-build-release/sudoku-qorv}")
SECONDS_IDLE=${2:-10}
PROBE=$(dirname "$EXE")/e2e-xprobe
[ -x "$EXE" ] && [ -x "$PROBE" ] || { echo "need $EXE and $PROBE (build the release first)" >&2; exit 2; }

if [ -z "${QORV_BENCH_INSIDE_XVFB:-}" ]; then
  command -v xvfb-run >/dev/null || { echo "SKIP: Xvfb is not installed"; exit 0; }
  export QORV_BENCH_INSIDE_XVFB=1
  exec timeout -k 5 120 xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" "$EXE" "$SECONDS_IDLE"
fi

"$EXE" >/dev/null 2>&1 &
pid=$!
trap 'kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null' EXIT

# utime + stime of the whole process, in clock ticks (fields 14 and 15 of
# /proc/PID/stat, counted after the command name in parentheses).
cpu_ticks() { sed 's/^.*) //' "/proc/$pid/stat" | awk '{ print $12 + $13 }'; }

sleep 3   # start-up, fonts and the first menu are done well before this
kill -0 "$pid" 2>/dev/null || { echo "the program ended during start-up" >&2; exit 1; }
before=$(cpu_ticks)
start=$(date +%s%N)
sleep "$SECONDS_IDLE"
after=$(cpu_ticks)
end=$(date +%s%N)
ticks_per_second=$(getconf CLK_TCK)
awk -v t=$((after - before)) -v hz="$ticks_per_second" -v ns=$((end - start)) 'BEGIN {
  printf "idle CPU over %.1f s: %.2f%% of one core (%d ticks of 1/%d s)\n", ns / 1e9, 100 * t / hz / (ns / 1e9), t, hz
}'
