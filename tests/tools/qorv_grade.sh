#!/usr/bin/env bash
# The grading harness from the command line: one line a puzzle, bad lines
# reported and passed over, a summary on standard error.
set -euo pipefail
grade=$1
solved='.....62..7..3............4..2....5.....84......1..........251..36.......4......8.'
solution='158476293746392851293518746824763519579841362631259478987625134365184927412937685'
clash='11...............................................................................'
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
out=$(printf '%s\nnot a puzzle\n%s\n' "$solved" "$clash" | "$grade" 2>"$work/err")
err=$(cat "$work/err")
fail() { echo "FAIL: $*"; echo "$out"; exit 1; }
[ "$(echo "$out" | wc -l)" -eq 3 ] || fail "three lines expected"
line1=$(echo "$out" | sed -n 1p)
[ "$(echo "$line1" | cut -f1)" = "$solved" ] || fail "puzzle echoed"
case "$(echo "$line1" | cut -f2)" in 101|102|103) ;; *) fail "graded at level 0";; esac
[ "$(echo "$line1" | cut -f7)" = "$solution" ] || fail "solution"
[ "$(echo "$out" | sed -n 2p | cut -f2)" = "bad-input" ] || fail "bad line"
echo "$out" | sed -n 3p | grep -q "already appears" || fail "clashing given"
echo "$err" | grep -q "puzzles" || fail "summary on standard error"

# Processor seconds a puzzle, for the puzzles only.
times=$work/times
printf '%s\nnot a puzzle\n%s\n' "$solved" "$clash" | "$grade" --puzzle-times "$times" >/dev/null 2>&1
timed=$(cat "$times")
[ "$(echo "$timed" | wc -l)" -eq 2 ] || fail "two timed puzzles expected: $timed"
echo "$timed" | awk -F'\t' '$1 !~ /^[0-9.e-]+$/ { exit 1 }' || fail "seconds first: $timed"
[ "$(echo "$timed" | sed -n 1p | cut -f2)" = "$solved" ] || fail "the puzzle after the seconds: $timed"
echo "qorv-grade: 3 lines as expected"

# --pause takes the settings of the pause menu, 0 to 5; any other number and
# any text that is not one are refused with the usage, before any grading.
for value in 0 5; do
  printf '%s\n' "$solved" | "$grade" --pause "$value" >/dev/null 2>&1 || fail "--pause $value refused"
done
for value in 6 8 9 10 -1 x 4x '' ' 4' 05; do
  status=0
  refused=$(printf '%s\n' "$solved" | "$grade" --pause "$value" 2>&1 >/dev/null) || status=$?
  [ "$status" -eq 2 ] || fail "--pause '$value': exit $status, not 2"
  case "$refused" in usage:*) ;; *) fail "--pause '$value': no usage: $refused";; esac
done
echo "qorv-grade: --pause refuses what is not a setting"
