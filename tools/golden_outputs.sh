#!/usr/bin/env bash
# The golden outputs in tests/golden/: what a change meant to keep every
# result (a speed-up, a tidy-up) must leave byte for byte as it was.
#
#   grade/SET.out          qorv-grade's grading output over SET
#   hashes/SET-pN.hashes   the hash of the screen at every key the program
#                          takes while qorv-grade solves SET at pause N
#                          (qorv-grade --pause N --screen-hashes)
#
# The sets are made from tests/data: the .txt sets as they are, `labelled`
# the puzzle column of labelled.tsv, `clue17_200` the first 200 puzzles of
# clue17_first2000.txt, `one_given` the grid with a single given 1 (the
# longest search there is).
#
#   tools/golden_outputs.sh check QORV_GRADE GOLDEN_FILE   one file (a CTest test)
#   tools/golden_outputs.sh write QORV_GRADE [GOLDEN_FILE...]
#                                   rewrite them (all when none is named)
#   tools/golden_outputs.sh list    the golden files there should be
#   tools/golden_outputs.sh complete    fails naming any of them that is missing
#
# tools/regenerate_goldens.sh builds qorv-grade and rewrites them all, so an
# intended change is reviewed as a diff of tests/golden/.
set -euo pipefail

src=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
data=$src/tests/data
golden=$src/tests/golden

# Every golden file: the grading output of each set, and the screen hashes of
# a varied few hundred puzzles (the easy Euler grids, the hard lists, every
# labelled group, some 17-given puzzles) at each pause.
list() {
  local set pause
  for set in clue17_first2000 euler50 hardest labelled one_given top95; do echo "$golden/grade/$set.out"; done
  for set in clue17_200 euler50 hardest labelled top95; do
    for pause in 0 1 2 3 4 5; do echo "$golden/hashes/$set-p$pause.hashes"; done
  done
}

# The puzzles of SET, one a line, into FILE; fails naming a missing or
# short set.
make_set() {
  local set=$1 file=$2 source expected found
  case "$set" in
    clue17_first2000) source=clue17_first2000.txt expected=2000 ;;
    clue17_200) source=clue17_first2000.txt expected=200 ;;
    euler50) source=euler50.txt expected=50 ;;
    hardest) source=hardest.txt expected=11 ;;
    labelled) source=labelled.tsv expected=200 ;;
    top95) source=top95.txt expected=95 ;;
    one_given) source="" expected=1 ;;
    *) echo "FAIL: no puzzle set named $set" >&2; return 1 ;;
  esac
  if [ -n "$source" ] && [ ! -r "$data/$source" ]; then
    echo "FAIL: the puzzle set $data/$source is missing" >&2
    return 1
  fi
  case "$set" in
    labelled) awk -F'\t' 'NR > 1 { print $1 }' "$data/$source" ;;
    clue17_200) head -n 200 "$data/$source" ;;
    one_given) printf '1%080d\n' 0 | tr 0 . ;;
    *) cat "$data/$source" ;;
  esac >"$file"
  found=$(grep -c . "$file" || true)
  if [ "$found" -ne "$expected" ]; then
    echo "FAIL: the puzzle set $set from $data/$source holds $found puzzles, $expected expected" >&2
    return 1
  fi
}

# Makes what the golden file NAME holds, with the qorv-grade GRADE, into OUT.
produce() {
  local grade=$1 name=$2 out=$3 set pause="" status=0
  case "$name" in
    */grade/*.out) set=$(basename "$name" .out) ;;
    */hashes/*-p[0-5].hashes)
      set=$(basename "$name" .hashes)
      pause=${set##*-p}
      set=${set%-p*}
      ;;
    *)
      echo "FAIL: $name is not the name of a golden file" >&2
      return 1
      ;;
  esac
  make_set "$set" "$out.puzzles" || { rm -f "$out.puzzles"; return 1; }
  if [ -n "$pause" ]; then
    "$grade" --pause "$pause" --screen-hashes "$out" "$out.puzzles" >/dev/null 2>"$out.err" || status=1
  else
    "$grade" "$out.puzzles" >"$out" 2>"$out.err" || status=1
  fi
  [ $status -eq 0 ] || cat "$out.err" >&2
  rm -f "$out.puzzles" "$out.err"
  return $status
}

usage() {
  sed -n '/^#   tools/p' "${BASH_SOURCE[0]}" >&2
  exit 2
}

[ $# -ge 1 ] || usage
case "$1" in
  list)
    list
    ;;
  complete)
    missing=0
    while read -r file; do
      [ -f "$file" ] || { echo "FAIL: the golden file ${file#"$src"/} is missing"; missing=1; }
    done < <(list)
    exit $missing
    ;;
  check)
    [ $# -eq 3 ] || usage
    grade=$2
    file=$(readlink -f "$3")
    [ -f "$file" ] || { echo "FAIL: the golden file $3 is missing" >&2; exit 1; }
    # produce writes its work files beside the output: a folder of our own.
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    made=$work/$(basename "$file")
    produce "$grade" "$file" "$made"
    if ! cmp -s "$file" "$made"; then
      echo "FAIL: the output differs from the golden file ${file#"$src"/} (- golden, + now):"
      diff -u "$file" "$made" | sed -n '3,40p' || true
      echo "If the change is intended, run tools/regenerate_goldens.sh and review the diff of tests/golden/."
      exit 1
    fi
    echo "${file#"$src"/}: $(grep -c . "$file") lines as golden"
    ;;
  write)
    [ $# -ge 2 ] || usage
    grade=$(readlink -f "$2")
    shift 2
    files=("$@")
    [ ${#files[@]} -gt 0 ] || mapfile -t files < <(list)
    mkdir -p "$golden/grade" "$golden/hashes"
    # The files side by side, as many at once as there are processors.
    export -f produce make_set
    export data
    printf '%s\n' "${files[@]}" | xargs -d '\n' -P "${QORV_GOLDEN_JOBS:-$(nproc)}" -n 1 bash -c \
      'set -euo pipefail; file=$(readlink -f "$1"); produce "$0" "$file" "$file.new" && mv "$file.new" "$file"' "$grade"
    ;;
  *)
    usage
    ;;
esac
