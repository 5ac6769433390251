#!/usr/bin/env bash
# What the screen's waiting drawing (platform/core/screen_waiting.cpp) saves:
# the instructions that qorv-grade (Release build, headless) executes under
# valgrind's callgrind when drawing goes into the pixels at once, as ratios
# to those it executes when drawing waits until someone looks.
#
#   bench/screen_waiting.sh [PAUSE...]      (pauses 0 to 5 when none is named)
#
# Rows: "figures" draws fills and figures at once, text still waiting in its
# cell until the next drawing; "all" draws text at once as well. The columns
# grade top95.txt and hardest.txt at each pause; the last line grades the
# puzzles of labelled.tsv at pause 2, where the solving outweighs the
# drawing. Before anything is measured, the hash of the screen at every key
# of those solves is compared across the three ways of drawing: the picture
# must not depend on them.
set -euo pipefail

command -v valgrind >/dev/null || { echo "valgrind is not installed (apt-get install valgrind)" >&2; exit 1; }

source "$(dirname "$0")/common.bash"
pauses=("$@")
if [ ${#pauses[@]} -eq 0 ]; then pauses=(0 1 2 3 4 5); fi
use_tree ""
build_release OFF qorv-grade
grade=$build/qorv-grade

cat "$puzzles/top95.txt" "$puzzles/hardest.txt" >"$work/sets.txt"
awk -F'\t' 'NR > 1 { print $1 }' "$puzzles/labelled.tsv" >"$work/labelled.txt"
ways=(waiting figures all)

at_once_option() {   # WAY
  if [ "$1" != waiting ]; then echo "--draw-at-once $1"; fi
}

# ---- The picture is the same -------------------------------------------------
for pause in "${pauses[@]}"; do
  for way in "${ways[@]}"; do
    # shellcheck disable=SC2046
    "$grade" --pause "$pause" $(at_once_option "$way") --screen-hashes "$work/hashes.$way" "$work/sets.txt" \
      >/dev/null 2>&1
  done
  for way in figures all; do
    cmp -s "$work/hashes.waiting" "$work/hashes.$way" ||
      { echo "pause $pause: the screen differs when drawing $way at once" >&2; exit 1; }
  done
done

# ---- Instructions --------------------------------------------------------------
# One measure: the instructions callgrind counted, into $work/ir.SET.PAUSE.WAY.
measure() {   # SET PAUSE WAY
  local set=$1 pause=$2 way=$3
  # shellcheck disable=SC2046
  valgrind --tool=callgrind --callgrind-out-file=/dev/null \
    "$grade" --pause "$pause" $(at_once_option "$way") "$work/$set.txt" 2>&1 >/dev/null |
    awk '/Collected :/ { print $NF }' >"$work/ir.$set.$pause.$way"
}

running=0
for job in $(for pause in "${pauses[@]}"; do for way in "${ways[@]}"; do echo "sets,$pause,$way"; done; done) \
           labelled,2,waiting labelled,2,figures labelled,2,all; do
  IFS=, read -r set pause way <<<"$job"
  measure "$set" "$pause" "$way" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n
    running=$((running - 1))
  fi
done
wait

ratio() {   # SET PAUSE WAY: its instructions against those of waiting drawing
  awk -v a="$(cat "$work/ir.$1.$2.$3")" -v b="$(cat "$work/ir.$1.$2.waiting")" 'BEGIN { printf "%.2fx", a / b }'
}

# ---- Report -----------------------------------------------------------------------
echo "instructions drawing at once / drawing that waits (callgrind; qorv-grade over top95.txt and hardest.txt)"
printf '%-9s' pause
for pause in "${pauses[@]}"; do printf '%8s' "$pause"; done
echo
for way in figures all; do
  printf '%-9s' "$way"
  for pause in "${pauses[@]}"; do printf '%8s' "$(ratio sets "$pause" "$way")"; done
  echo
done
printf 'labelled.tsv at pause 2: figures %s, all %s\n' "$(ratio labelled 2 figures)" "$(ratio labelled 2 all)"
