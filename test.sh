#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
bash tools/deps.sh test
jobs=$(nproc 2>/dev/null || echo 2)
# A fresh build folder is compiled with clang, which compiles this code with the sanitizers in
# about 60 % of the CPU time gcc takes, and linked with lld (a quarter of the default linker's
# time); see bench/results-ci.md. CXX and CC choose another compiler; a folder configured before
# keeps the compiler and linker it has.
fresh=()
if [ ! -f build/test/CMakeCache.txt ]; then
  if [ -z "${CXX:-}" ] && command -v clang++ > /dev/null && command -v clang > /dev/null; then
    export CXX=clang++ CC=clang
  fi
  if command -v ld.lld > /dev/null; then
    fresh+=(-DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld -DCMAKE_SHARED_LINKER_FLAGS=-fuse-ld=lld -DCMAKE_MODULE_LINKER_FLAGS=-fuse-ld=lld)
  fi
fi
# A unity build (a cold build costs about half) with line tables only for the debug information
# (what the sanitizers' reports need, and a quicker compile and link than full -g), and the tests'
# library headers precompiled once (the test files compile in about two thirds of the time).
cmake -S . -B build/test -DCMAKE_BUILD_TYPE=Debug -DBUSGAME_SANITIZE=ON -DBUSGAME_TESTS=ON -DBUSGAME_BENCH=ON -DBUSGAME_UNITY=ON -DBUSGAME_PCH=ON \
  -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DCMAKE_C_FLAGS_DEBUG=-g1 ${fresh[@]+"${fresh[@]}"}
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
