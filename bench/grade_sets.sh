#!/usr/bin/env bash
# Grades every puzzle set of tests/data with qorv-grade and keeps the output, so
# that a change meant to keep every result (a speed-up, a tidy-up) can be
# checked byte for byte against the commit before it.
#
#   bench/grade_sets.sh OUT_DIR [REF]
#
# Without REF the working tree is built (in build-bench, or
# $QORV_BENCH_BUILD). With REF (a commit, branch or tag) that commit is
# checked out in a temporary worktree and built there, so the files of an
# earlier commit never need to be kept in the repository:
#
#   bench/grade_sets.sh /tmp/before HEAD~3
#   bench/grade_sets.sh /tmp/after
#   diff -r /tmp/before /tmp/after --exclude='*.time'
#
# OUT_DIR gets one <set>.out a set (qorv-grade's standard output) and a
# <set>.time with its seconds. The sets run side by side.
set -euo pipefail

[ $# -ge 1 ] || { echo "usage: $0 OUT_DIR [REF]" >&2; exit 2; }
out=$(mkdir -p "$1" && cd "$1" && pwd)
source "$(dirname "$0")/common.bash"
use_tree "${2:-}"
build_release OFF qorv-grade
grade=$build/qorv-grade

# The sets: every .txt file, the puzzle column of the labelled set, and the
# grid with one given (the longest search there is).
mkdir -p "$work/sets"
for f in "$puzzles"/*.txt; do cp "$f" "$work/sets/"; done
awk -F'\t' 'NR > 1 { print $1 }' "$puzzles/labelled.tsv" >"$work/sets/labelled.txt"
printf '1%080d\n' 0 | tr 0 . >"$work/sets/one_given.txt"

run_set() {
  local set=$1 name
  name=$(basename "$set" .txt)
  local start end
  start=$(date +%s%N)
  "$grade" "$set" >"$out/$name.out" 2>/dev/null
  end=$(date +%s%N)
  awk -v ns=$((end - start)) 'BEGIN { printf "%.3f\n", ns / 1e9 }' >"$out/$name.time"
}
pids=()
for set in "$work"/sets/*.txt; do
  run_set "$set" &
  pids+=($!)
done
status=0
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
for t in "$out"/*.time; do printf '%-20s %s s\n' "$(basename "$t" .time)" "$(cat "$t")"; done
exit $status
