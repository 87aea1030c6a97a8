#!/usr/bin/env bash
# Fuzzes every target for BUSGAME_FUZZ_SECONDS (default 300), at most 4 at a time: installs clang
# and libFuzzer if missing, builds build/fuzz (clang, ASan + UBSan + libFuzzer) and runs
# `ctest -L fuzz` there. Extra arguments go to ctest (e.g. -R fuzz.scene).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh fuzz
cmake -S . -B build/fuzz -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g" \
      -DBUSGAME_FUZZ=ON -DBUSGAME_TESTS=OFF -DBUSGAME_FUZZ_SECONDS="${BUSGAME_FUZZ_SECONDS:-300}"
cmake --build build/fuzz -j "${JOBS:-4}"
cd build/fuzz
ctest -L fuzz -j 4 --output-on-failure "$@"
