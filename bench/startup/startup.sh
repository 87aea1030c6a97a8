#!/bin/sh
# Start to first presented frame: the game (`busgame --frames FRAMES`) against the bare window,
# timed in alternating pairs (a slow spell of the machine hits both), offscreen unless a display is
# given. Both write when their last frame was presented (`--frame-stamp`), so each pair gives the
# time from launch to that frame and the time of the whole process (with its exit). Prints each
# pair and the medians. Frame 1 is the first scene's (it opens the menu within
# it); frame 2 is the menu's first, the default. CPU seconds (user + system, all threads) beside
# the wall time, from the shell's own account of its children (10 ms ticks).
#   bench/startup/startup.sh BUILD_DIR [PAIRS] [FRAMES]      (BUILD_DIR: e.g. build/bench)
set -eu
build=${1:?build dir}
pairs=${2:-11}
frames=${3:-2}
game="$build/src/app/busgame"
bare="$build/bench/startup/bare_window"
[ -n "${DISPLAY:-}" ] || export SDL_VIDEODRIVER=offscreen
export SDL_AUDIODRIVER=dummy
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
now() { date +%s.%N; }
# CPU seconds of all children so far, from what `times` (run in this shell, not a subshell) wrote.
cpu() { awk 'NR == 2 {split($1, u, "m"); split($2, s, "m"); printf "%.3f", u[1] * 60 + u[2] + s[1] * 60 + s[2]}' "$1"; }
i=0
: > "$data/times"
while [ "$i" -lt "$pairs" ]; do
    times > "$data/c0"; t0=$(now); "$bare" "$data/bare.stamp"; t1=$(now); times > "$data/c1"
    t2=$(now); "$game" --frames "$frames" --frame-stamp "$data/game.stamp" --data-dir "$data/save" > /dev/null 2>&1; t3=$(now); times > "$data/c2"
    c0=$(cpu "$data/c0"); c1=$(cpu "$data/c1"); c2=$(cpu "$data/c2")
    f1=$(cat "$data/bare.stamp"); f2=$(cat "$data/game.stamp")
    # Fields: 3 bare whole, 5 game whole, 7 ratio whole, 10 bare to frame, 12 game to frame,
    # 14 ratio to frame, 17 bare CPU, 19 game CPU.
    echo "$t0 $t1 $t2 $t3 $f1 $f2 $c0 $c1 $c2" | awk '{printf "whole: bare %.1f game %.1f ratio %.2f  to-frame: bare %.1f game %.1f ratio %.2f  CPU: bare %.2f game %.2f\n",
        ($2-$1)*1000, ($4-$3)*1000, ($4-$3)/($2-$1), ($5-$1)*1000, ($6-$3)*1000, ($6-$3)/($5-$1), $8-$7, $9-$8}' | tee -a "$data/times"
    i=$((i + 1))
done
median() { sort -n | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }
m() { awk "{print \$$1}" "$data/times" | median; }
echo "median, start to the frame presented: bare $(m 10) ms, game $(m 12) ms, ratio $(m 14)"
echo "median, whole process: bare $(m 3) ms, game $(m 5) ms, ratio $(m 7); CPU bare $(m 17) s, game $(m 19) s"
