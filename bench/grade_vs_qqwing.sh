#!/usr/bin/env bash
# Times the grading harness qorv-grade (Release build) against Debian's
# qqwing --solve on the same puzzles: the classic fifty and the singles-only
# group of the labelled set. Prints milliseconds per puzzle and the ratio.
#
#   bench/grade_vs_qqwing.sh [SHARED_DIR]
set -euo pipefail

src=$(cd "$(dirname "$0")/.." && pwd)
shared=${1:-$src/../shared}
build=${QORV_BENCH_BUILD:-$src/build-bench}

command -v qqwing >/dev/null || { echo "qqwing is not installed (apt-get install qqwing)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if ! { cmake -S "$src" -B "$build" -DCMAKE_BUILD_TYPE=Release -DQORV_SANITIZE=OFF -DQORV_TESTS=OFF \
         -DQORV_WINDOW=OFF && cmake --build "$build" -j3 --target qorv-grade; } >"$work/build.log" 2>&1; then
  cat "$work/build.log" >&2
  exit 1
fi
puzzles="$work/puzzles.txt"
cat "$shared/puzzles/euler50.txt" >"$puzzles"
awk -F'\t' 'NR > 1 && $3 ~ /^a:/ { print $1 }' "$shared/puzzles/labelled.tsv" >>"$puzzles"
count=$(grep -c . "$puzzles")

now_ns() { date +%s%N; }

start=$(now_ns)
"$build/qorv-grade" "$puzzles" >"$work/qorv.out" 2>"$work/qorv.err"
qorv_ns=$(($(now_ns) - start))

start=$(now_ns)
qqwing --solve --one-line <"$puzzles" >"$work/qqwing.out"
qqwing_ns=$(($(now_ns) - start))

graded=$(awk -F'\t' '$2 >= 101 && $2 <= 118' "$work/qorv.out" | wc -l)
solved_by_qqwing=$(grep -cE '^[1-9]{81}$' "$work/qqwing.out" || true)
agreeing=$(paste <(cut -f7 "$work/qorv.out") <(grep -E '^[1-9]{81}$' "$work/qqwing.out") |
  awk -F'\t' '$1 == $2' | wc -l)

awk -v n="$count" -v q="$qorv_ns" -v w="$qqwing_ns" -v g="$graded" -v s="$solved_by_qqwing" \
    -v a="$agreeing" 'BEGIN {
  qms = q / 1e6 / n; wms = w / 1e6 / n
  printf "puzzles            %d (qorv-grade graded %d, qqwing solved %d, same solution %d)\n", n, g, s, a
  printf "qorv-grade         %.3f ms per puzzle\n", qms
  printf "qqwing --solve     %.3f ms per puzzle\n", wms
  printf "ratio              %.1f (qorv-grade / qqwing)\n", qms / wms
}'
