#!/usr/bin/env bash
# solver-trace's --pause: a setting of the pause menu (0 to 5) or 10, the
# quiet re-run; any other number and any text that is not one are refused
# with the usage and exit code 2, before anything is traced.
set -euo pipefail
trace=$1
puzzles=$(mktemp)
trap 'rm -f "$puzzles"' EXIT
echo '.....62..7..3............4..2....5.....84......1..........251..36.......4......8.' >"$puzzles"
fail() { echo "FAIL: $*"; exit 1; }
for value in 0 1 5 10; do
  out=$("$trace" --pause "$value" "$puzzles" 2>/dev/null) || fail "--pause $value refused"
  [ -n "$out" ] || fail "--pause $value traced nothing"
done
for value in 6 8 9 11 -1 x 4x '' ' 4'; do
  status=0
  refused=$("$trace" --pause "$value" "$puzzles" 2>&1) || status=$?
  [ "$status" -eq 2 ] || fail "--pause '$value': exit $status, not 2"
  case "$refused" in "usage: solver-trace"*) ;; *) fail "--pause '$value': the usage alone expected: $refused";; esac
done
status=0
"$trace" "$puzzles" --pause >/dev/null 2>&1 || status=$?
[ "$status" -eq 2 ] || fail "--pause without a value: exit $status, not 2"
echo "solver-trace: --pause refuses what is not a setting"
