#!/usr/bin/env bash
# Builds the game (Release) and runs it: a window where there is a display, otherwise the headless
# autopilot demo on the first level. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")"
bash tools/deps.sh build
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DBUSGAME_TESTS=OFF
cmake --build build/release -j "$jobs" --target busgame
if [ $# -gt 0 ]; then exec build/release/src/app/busgame "$@"; fi
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec build/release/src/app/busgame
fi
echo "No display: running the headless autopilot demo."
exec build/release/src/app/busgame --headless --autoplay 1
