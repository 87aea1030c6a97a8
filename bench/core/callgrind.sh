#!/usr/bin/env bash
# Instructions per frame of our dispatch and of the plain virtual loop, counted by callgrind
# inside the frame loops only. Usage: bench/core/callgrind.sh BUILD_DIR
set -euo pipefail
bin="${1:-build/bench}/bench/core/bench_core"
frames=200
count() {
    local fn=$1 mode=$2 out
    out=$(mktemp)
    valgrind --tool=callgrind --callgrind-out-file="$out" --toggle-collect="$fn" "$bin" --frames $frames "$mode" >/dev/null 2>&1
    callgrind_annotate "$out" 2>/dev/null | awk '/PROGRAM TOTALS/ {gsub(",", "", $1); print $1}'
    rm -f "$out"
}
e=$(count '*engineFrames*' engine)
p=$(count '*plainFrames*' plain)
echo "engine: $((e / frames)) instructions per frame"
echo "plain:  $((p / frames)) instructions per frame"
awk -v e="$e" -v p="$p" 'BEGIN { printf "ratio:  %.2f\n", e / p }'
