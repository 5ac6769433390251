# Sourced by the bench scripts that build the program. It sets
#   src      this source tree
#   puzzles  the puzzle sets, tests/data of this tree
#   jobs     how many builds and runs go side by side ($QORV_BENCH_JOBS, 4)
#   work     a temporary folder, removed at exit with any worktree made in it
# and offers use_tree and build_release below.

src=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
puzzles=$src/tests/data
jobs=${QORV_BENCH_JOBS:-4}

work=$(mktemp -d)
bench_cleanup() {
  if [ -d "$work/tree" ]; then git -C "$src" worktree remove --force "$work/tree" >/dev/null 2>&1 || true; fi
  rm -rf "$work"
}
trap bench_cleanup EXIT

# use_tree REF [FOLDER]: sets tree and build. With REF empty, this working
# tree, built in FOLDER (build-bench if not given; $QORV_BENCH_BUILD if set);
# otherwise commit REF checked out in a
# temporary worktree and built beside it, so that the files of an earlier
# commit never need to be kept in the repository.
use_tree() {
  if [ -n "$1" ]; then
    git -C "$src" worktree add --detach "$work/tree" "$1" >/dev/null 2>&1 ||
      { echo "cannot check out $1" >&2; exit 1; }
    # Commits from before the sets moved into tests/data read them from
    # shared/puzzles beside their tree: give them this tree's.
    if [ ! -d "$work/tree/tests/data" ]; then
      mkdir -p "$work/shared"
      ln -s "$puzzles" "$work/shared/puzzles"
    fi
    tree=$work/tree
    build=$work/build
  else
    tree=$src
    build=${QORV_BENCH_BUILD:-$src/${2:-build-bench}}
  fi
}

# build_release TESTS TARGET...: a Release build of the tree without the
# window, with the tests (TESTS=ON) or without; no TARGET builds everything.
# The build's output is shown only when it fails.
build_release() {
  local tests=$1
  shift
  local targets=()
  for target in "$@"; do targets+=(--target "$target"); done
  if ! { cmake -S "$tree" -B "$build" -DCMAKE_BUILD_TYPE=Release -DQORV_SANITIZE=OFF -DQORV_TESTS="$tests" \
           -DQORV_WINDOW=OFF && cmake --build "$build" -j"$jobs" "${targets[@]}"; } >"$work/build.log" 2>&1; then
    cat "$work/build.log" >&2
    exit 1
  fi
}
