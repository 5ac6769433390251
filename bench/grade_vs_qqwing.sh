#!/usr/bin/env bash
# The solver's speed on this machine, in one run, as ratios against Debian's
# qqwing --solve. qorv-grade (Release build) solves through the program's own
# solve sequence at pause 4, the screen drawn headless.
#
#   bench/grade_vs_qqwing.sh [--vs REF] [PUZZLE_DIR]
#
# PUZZLE_DIR holds the sets named below (tests/data when not given). With
# --vs REF, commit REF's qorv-grade is built too and timed by turns with this
# tree's on every set, and the table gains REF's seconds and the ratio of
# this tree's to them: a change's cost in speed, in one run.
#
# The yardstick is qqwing --solve on the easy puzzles: the first 1000 puzzles
# that qorv-grade solves at level 0 (a "Puzzle solved" status 101-103 at
# SolveLevel 0), taken from clue17_first2000.txt, euler50.txt, hardest.txt and
# the puzzle column of labelled.tsv, in that order. Measured against it:
#
#   hardest     all of hardest.txt                       goal: at most 5x
#   group j     the puzzles of group j of labelled.tsv   goal: at most 50x
#   easy        the 1000 easy puzzles                    goal: at most 2x (qqwing on the same puzzles)
#   one given   the grid with a single given 1           goal: under 5 s
#
# Times are processor seconds (user + system) of each process, so that other
# work on the machine moves them less than it moves the clock. Each set runs
# three times (qqwing five) and keeps the best.
# The slowest puzzles of each set follow the table (qorv-grade --puzzle-times).
set -euo pipefail

command -v qqwing >/dev/null || { echo "qqwing is not installed (apt-get install qqwing)" >&2; exit 1; }

source "$(dirname "$0")/common.bash"
ref=''
if [ "${1:-}" = --vs ]; then
  [ $# -ge 2 ] || { echo "usage: $0 [--vs REF] [PUZZLE_DIR]" >&2; exit 2; }
  ref=$2
  shift 2
fi
if [ $# -ge 1 ]; then puzzles=$(cd "$1" && pwd); fi
if [ -n "$ref" ]; then
  use_tree "$ref"
  build_release OFF qorv-grade
  ref_grade=$build/qorv-grade
fi
use_tree ""
build_release OFF qorv-grade
grade=$build/qorv-grade

# ---- The sets ---------------------------------------------------------------
cp "$puzzles/hardest.txt" "$work/hardest.txt"
awk -F'\t' 'NR > 1 && $3 ~ /^j:/ { print $1 }' "$puzzles/labelled.tsv" >"$work/group_j.txt"
awk -F'\t' 'NR > 1 && $3 !~ /^j:/ { print $1 }' "$puzzles/labelled.tsv" >"$work/labelled_rest.txt"
printf '1%080d\n' 0 | tr 0 . >"$work/one_given.txt"

# ---- Timing -----------------------------------------------------------------
# Processor seconds of one command (its output to OUT), best of RUNS runs.
cpu_seconds() {
  local runs=$1 out=$2 best='' run t
  shift 2
  for ((run = 1; run <= runs; run++)); do
    t=$( { TIMEFORMAT='%3U %3S'; time "$@" >"$out" 2>/dev/null; } 2>&1 | awk '{ printf "%.3f", $1 + $2 }')
    if [ -z "$best" ] || awk -v t="$t" -v b="$best" 'BEGIN { exit !(t < b) }'; then best=$t; fi
  done
  echo "$best"
}

qorv_seconds() {   # RUNS NAME: qorv-grade on $work/NAME.txt
  cpu_seconds "$1" "$work/$2.out" "$grade" --puzzle-times "$work/$2.times" "$work/$2.txt"
}

# RUNS NAME: this tree's seconds on NAME, and with --vs REF's after them,
# each the best of RUNS runs taken by turns, so that both meet the same
# moments of the machine.
set_seconds() {
  local new='' old='' run t
  for ((run = 1; run <= $1; run++)); do
    t=$(qorv_seconds 1 "$2")
    if [ -z "$new" ] || awk -v t="$t" -v b="$new" 'BEGIN { exit !(t < b) }'; then new=$t; fi
    [ -n "$ref" ] || continue
    t=$(cpu_seconds 1 "$work/$2.ref.out" "$ref_grade" "$work/$2.txt")
    if [ -z "$old" ] || awk -v t="$t" -v b="$old" 'BEGIN { exit !(t < b) }'; then old=$t; fi
  done
  echo "$new $old"
}

qqwing_solve() { qqwing --solve --one-line <"$1"; }

# ---- The easy puzzles and the yardstick -------------------------------------
read -r hardest_s hardest_ref <<<"$(set_seconds 3 hardest)"
"$grade" "$puzzles/clue17_first2000.txt" "$puzzles/euler50.txt" >"$work/classify.out" 2>/dev/null
cat "$work/hardest.out" >>"$work/classify.out"
"$grade" "$work/labelled_rest.txt" >>"$work/classify.out" 2>/dev/null
awk -F'\t' '$3 == 0 && $2 >= 101 && $2 <= 103 { print $1 }' "$work/classify.out" | head -n 1000 >"$work/easy.txt"
easy_count=$(wc -l <"$work/easy.txt")

yardstick_s=$(cpu_seconds 5 "$work/qqwing_easy.out" qqwing_solve "$work/easy.txt")
read -r easy_s easy_ref <<<"$(set_seconds 3 easy)"
read -r group_j_s group_j_ref <<<"$(set_seconds 3 group_j)"
read -r one_given_s one_given_ref <<<"$(set_seconds 3 one_given)"

# qqwing must agree with every easy solution, or the yardstick measured
# something else.
agreeing=$(paste <(cut -f7 "$work/easy.out") <(grep -E '^[1-9]{81}$' "$work/qqwing_easy.out") |
  awk -F'\t' '$1 == $2' | wc -l)

# ---- Report -----------------------------------------------------------------
printf 'yardstick: qqwing --solve on %d easy puzzles, %s s (qqwing and qorv-grade agree on %d)\n\n' \
  "$easy_count" "$yardstick_s" "$agreeing"
if [ -n "$ref" ]; then
  printf '%-12s %8s %10s %10s %10s %10s   %s\n' set puzzles seconds ratio "$ref" "new/$ref" goal
else
  printf '%-12s %8s %10s %10s   %s\n' set puzzles seconds ratio goal
fi
row() {   # NAME SECONDS GOAL_TEXT REF_SECONDS
  local count ratio
  count=$(grep -c . "$work/$1.txt")
  ratio=$(awk -v s="$2" -v y="$yardstick_s" 'BEGIN { if (y > 0) printf "%.1fx", s / y; else print "-" }')
  if [ -n "$ref" ]; then
    printf '%-12s %8d %10s %10s %10s %10s   %s\n' "$1" "$count" "$2" "$ratio" "$4" \
      "$(awk -v s="$2" -v o="$4" 'BEGIN { if (o > 0) printf "%.3f", s / o; else print "-" }')" "$3"
  else
    printf '%-12s %8d %10s %10s   %s\n' "$1" "$count" "$2" "$ratio" "$3"
  fi
}
row hardest "$hardest_s" "at most 5x" "${hardest_ref:-}"
row group_j "$group_j_s" "at most 50x" "${group_j_ref:-}"
row easy "$easy_s" "at most 2x" "${easy_ref:-}"
row one_given "$one_given_s" "under 5 s" "${one_given_ref:-}"

echo
echo "slowest puzzles (processor milliseconds):"
for set in hardest group_j easy; do
  # awk reads to the end: head would close the pipe on sort, and under
  # pipefail that ends the script with status 141 after the table.
  sort -t$'\t' -k1,1 -g -r "$work/$set.times" |
    awk -F'\t' -v set="$set" 'NR <= 3 { printf "  %-10s %9.2f  %s\n", set, 1000 * $1, $2 }'
done
