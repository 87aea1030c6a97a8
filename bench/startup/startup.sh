#!/bin/sh
# Start to first presented frame: the game (`busgame --frames FRAMES`) against the bare window,
# timed in alternating pairs (a slow spell of the machine hits both), offscreen unless a display is
# given. Prints each pair and the medians. Frame 1 is the first scene's (it opens the menu within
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
    times > "$data/c0"; t0=$(now); "$bare"; t1=$(now); times > "$data/c1"
    "$game" --frames "$frames" --data-dir "$data/save" > /dev/null 2>&1; t2=$(now); times > "$data/c2"
    c0=$(cpu "$data/c0"); c1=$(cpu "$data/c1"); c2=$(cpu "$data/c2")
    echo "$t0 $t1 $t2 $c0 $c1 $c2" | awk '{printf "bare %.1f ms  game %.1f ms  ratio %.2f  CPU bare %.2f s  game %.2f s\n", ($2-$1)*1000, ($3-$2)*1000, ($3-$2)/($2-$1), $5-$4, $6-$5}' | tee -a "$data/times"
    i=$((i + 1))
done
median() { sort -n | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }
echo "median: bare $(awk '{print $2}' "$data/times" | median) ms, game $(awk '{print $5}' "$data/times" | median) ms, ratio $(awk '{print $8}' "$data/times" | median); CPU bare $(awk '{print $11}' "$data/times" | median) s, game $(awk '{print $14}' "$data/times" | median) s"
