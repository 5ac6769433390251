#!/usr/bin/env bash
# Records what the user would see at every key the program takes, for the
# solves of the grading harness and of the headless test suite, so that a
# change meant to leave the screen as it was (a faster way of drawing) can be
# checked picture by picture against the commit before it.
#
#   bench/screen_hashes.sh OUT_DIR [REF]
#
# Without REF the working tree is built (in build-hashes, or
# $QORV_BENCH_BUILD); with REF that commit is built in a temporary worktree,
# as bench/grade_sets.sh does:
#
#   bench/screen_hashes.sh /tmp/before main
#   bench/screen_hashes.sh /tmp/after
#   diff -r /tmp/before /tmp/after --exclude='*.time'
#
# OUT_DIR gets:
#   grade/<set>-p<N>.hashes  qorv-grade --pause N on the sets of tests/data, N = 0..5:
#                            per puzzle "# puzzle", then "key<TAB>hash" a key
#   grade/<set>-p<N>.out     its grading output
#   tests/<suite>.<test>.hashes  the same for each headless test (ctest with
#                            QORV_SCREEN_HASHES); tests that take no key leave
#                            an empty file
#   tests.log                ctest's summary
# Tests added or removed between the two commits show as files only on one side.
# A test that types the name of a temporary folder (LoadTest and SaveTest's
# names that would leave the files folder) differs from run to run in its
# keys, and so in its hashes; its keys show that in the diff. Two tests show
# the temporary folder they run in, where the description file is missing
# (DescriptionTest's MissingFileIsNamedWithItsFolderAndTheViewerReturns,
# MainProgramTest's DescriptionFileMissingIsReportedAndTheMenuReturns), so
# their pictures differ from run to run. Two tests show the font folder
# beside the build's executable (PaletteAndFontsTest's
# ReportsNameTheRealFontFolder, MainProgramTest's
# DWithoutDescriptionFontShowsTheMenuAgain), so their pictures differ
# between builds in different folders: compare them between two builds in
# the same folder.
set -euo pipefail

[ $# -ge 1 ] || { echo "usage: $0 OUT_DIR [REF]" >&2; exit 2; }
out=$(mkdir -p "$1" && cd "$1" && pwd)
source "$(dirname "$0")/common.bash"
use_tree "${2:-}" build-hashes
build_release ON

rm -rf "$out/grade" "$out/tests"
mkdir -p "$out/grade" "$out/tests" "$work/sets"
cp "$puzzles/hardest.txt" "$puzzles/top95.txt" "$puzzles/euler50.txt" "$work/sets/"
head -200 "$puzzles/clue17_first2000.txt" >"$work/sets/clue17_200.txt"
awk -F'\t' 'NR > 1 { print $1 }' "$puzzles/labelled.tsv" >"$work/sets/labelled.txt"

export GRADE="$build/qorv-grade" OUT="$out/grade"
for set in "$work"/sets/*.txt; do
  for pause in 0 1 2 3 4 5; do echo "$set $pause"; done
done | xargs -P "$jobs" -n 2 sh -c '
  name=$(basename "$0" .txt)-p$1
  "$GRADE" --pause "$1" --screen-hashes "$OUT/$name.hashes" "$0" >"$OUT/$name.out" 2>/dev/null'

# The headless suite, every test in its own process as ctest runs it.
QORV_SCREEN_HASHES="$out/tests" ctest --test-dir "$build" -j"$jobs" -E '^(tool_|golden_)' >"$out/tests.log" 2>&1 || true
tail -n 3 "$out/tests.log" | sed '/^$/d'
printf 'grade: %s files, tests: %s files\n' "$(ls "$out/grade" | wc -l)" "$(ls "$out/tests" | wc -l)"
