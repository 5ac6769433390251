#!/usr/bin/env bash
# The solving methods' working state after every call (tools/solver_trace.cpp)
# over the sets of tests/data, so that a change meant to keep what the methods do (a
# faster way of finding the same) can be checked call by call against the
# commit before it: the logic levels on every puzzle, then the trial tries on
# the positions logic leaves open, at pauses 10 (quiet, as the trials run
# the methods), 2 and 1 (steps shown, every key wait answered).
#
#   bench/solver_trace.sh OUT_DIR [REF]
#
# Without REF the working tree is built (in build-bench, or
# $QORV_BENCH_BUILD). With REF that commit is built in a temporary worktree
# with this tree's tools/solver_trace.cpp put in, so both sides are traced
# the same way:
#
#   bench/solver_trace.sh /tmp/before main
#   bench/solver_trace.sh /tmp/after
#   diff -r /tmp/before /tmp/after
#
# OUT_DIR gets one <set>-p<N>.trace a set and pause.
set -euo pipefail

[ $# -ge 1 ] || { echo "usage: $0 OUT_DIR [REF]" >&2; exit 2; }
out=$(mkdir -p "$1" && cd "$1" && pwd)
source "$(dirname "$0")/common.bash"
use_tree "${2:-}"
# Both sides traced the same way: an earlier commit gets this tree's tracer,
# unless that tracer needs what the commit does not have yet (the types of
# its levels and methods); the commit's own tracer then writes the same lines.
if [ "$tree" != "$src" ]; then
  cp "$src/tools/solver_trace.cpp" "$tree/tools/solver_trace.cpp"
  if ! (build_release OFF solver-trace 2>/dev/null); then
    echo "this tree's solver-trace does not build at $2: its own is used" >&2
    git -C "$tree" checkout -- tools/solver_trace.cpp
  fi
fi
build_release OFF solver-trace

mkdir -p "$work/sets"
cp "$puzzles/hardest.txt" "$puzzles/top95.txt" "$puzzles/euler50.txt" "$work/sets/"
head -300 "$puzzles/clue17_first2000.txt" >"$work/sets/clue17_300.txt"
awk -F'\t' 'NR > 1 { print $1 }' "$puzzles/labelled.tsv" >"$work/sets/labelled.txt"

rm -f "$out"/*.trace
export TRACE="$build/solver-trace" OUT="$out"
for set in "$work"/sets/*.txt; do
  for pause in 10 2 1; do echo "$set $pause"; done
done | xargs -P "$jobs" -n 2 sh -c '"$TRACE" --tries --pause "$1" "$0" >"$OUT/$(basename "$0" .txt)-p$1.trace"'

for f in "$out"/*.trace; do printf '%-24s %8d calls\n' "$(basename "$f")" "$(grep -vc '^#' "$f")"; done
