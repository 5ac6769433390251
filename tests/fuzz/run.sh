#!/usr/bin/env bash
# Fuzzes the puzzle-file reader with libFuzzer for a bounded time.
#
#   tests/fuzz/run.sh [seconds]        (default 60)
#
# Builds the fuzzer with clang (AddressSanitizer + libFuzzer) in build-fuzz/
# beside the sources, starts it on a copy of tests/corpus/ with inputs of up
# to 64 KB (the ctest corpus test covers files of several MB), and stops after
# the given time. A find is written to build-fuzz/crash-* (or timeout-*,
# leak-*); copy it into tests/corpus/ under a name that starts with the status
# its load should end with, so that ctest keeps checking it.
set -euo pipefail

src="$(cd "$(dirname "$0")/../.." && pwd)"
build="${QORV_FUZZ_BUILD:-$src/build-fuzz}"
seconds="${1:-60}"

CXX=clang++-14 cmake -S "$src" -B "$build" -DQORV_FUZZ=ON -DQORV_TESTS=OFF -DQORV_WINDOW=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target fuzz_puzzle_reader -j3

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp "$src"/tests/corpus/* "$work"/

"$build/fuzz_puzzle_reader" "$work" \
  -dict="$src/tests/fuzz/puzzle.dict" \
  -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=4096 \
  -artifact_prefix="$build/" -print_final_stats=1
