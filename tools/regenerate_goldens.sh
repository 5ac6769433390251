#!/usr/bin/env bash
# Rewrites the golden files in tests/golden/ from this working tree, for a
# change that is meant to alter the grading output or the screen: the diff of
# tests/golden/ is then what to review and commit with it.
#
#   tools/regenerate_goldens.sh [QORV_GRADE]
#
# Without QORV_GRADE, qorv-grade is built as Release in build-bench (or
# $QORV_BENCH_BUILD). What each file holds: tools/golden_outputs.sh.
set -euo pipefail

here=$(dirname "$0")
if [ $# -ge 1 ]; then
  grade=$(readlink -f "$1")
else
  source "$here/../bench/common.bash"
  use_tree ""
  build_release OFF qorv-grade
  grade=$build/qorv-grade
fi
bash "$here/golden_outputs.sh" write "$grade"
git -C "$here/.." status --short -- tests/golden
