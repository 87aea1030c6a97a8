#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
bash tools/deps.sh test
jobs=$(nproc 2>/dev/null || echo 2)
# A unity build: a cold build costs about half (bench/results-ci.md).
cmake -S . -B build/test -DCMAKE_BUILD_TYPE=Debug -DBUSGAME_SANITIZE=ON -DBUSGAME_TESTS=ON -DBUSGAME_BENCH=ON -DBUSGAME_UNITY=ON
if ! cmake --build build/test -j "$jobs"; then
  # Two files of one target that define the same name in their anonymous namespaces break only the
  # unity build (list the target in busgame_separate_sources): build file by file rather than fail.
  echo "test.sh: the unity build failed; building file by file" >&2
  cmake -S . -B build/test -DBUSGAME_UNITY=OFF
  cmake --build build/test -j "$jobs"
fi
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
cd build/test
ctest --output-on-failure -j "$jobs" "$@"
