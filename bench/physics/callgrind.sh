#!/usr/bin/env bash
# Instructions per physics step, ours against raw Bullet, counted by callgrind (stable on these
# machines, unlike wall time). Usage: bench/physics/callgrind.sh BUILD_DIR [STEPS]
# BUILD_DIR holds bench/physics/bench_physics, built in a release configuration.
set -euo pipefail
bin="$1/bench/physics/bench_physics"
steps="${2:-200}"
command -v valgrind >/dev/null || { echo "valgrind is not installed (Debian package: valgrind)"; exit 1; }
[ -x "$bin" ] || { echo "no $bin"; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

count() {  # [extra valgrind option] flavour ground boxes trigger -> instructions per step
  local extra=()
  if [ "$1" = "--step-only" ]; then extra=(--collect-atstart=no "--toggle-collect=*PhysicsWorld::fixedStep*"); shift; fi
  valgrind --tool=callgrind --instr-atstart=no "${extra[@]}" --callgrind-out-file="$tmp/out" "$bin" --count "$@" "$steps" >/dev/null 2>&1
  local ir
  ir=$(grep -E '^totals:' "$tmp/out" | awk '{print $2}')
  echo $((ir / steps))
}

# "ours frame": the whole engine frame (component passes, the vehicle controller, services);
# "ours step": the physics service's step alone (sync, Bullet, write-back, events).
printf "| ground | boxes | trigger | ours frame | ours step | raw | raw tuned | frame / raw | frame / tuned | step / tuned |\n"
printf "|---|---|---|---|---|---|---|---|---|---|\n"
for ground in flat mesh; do
  for boxes in 0 100 1000; do
    for trigger in 0 1; do
      o=$(count ours $ground $boxes $trigger)
      s=$(count --step-only ours $ground $boxes $trigger)
      r=$(count raw $ground $boxes $trigger)
      t=$(count raw_tuned $ground $boxes $trigger)
      printf "| %s | %s | %s | %s | %s | %s | %s | %.2f | %.2f | %.2f |\n" $ground $boxes $trigger $o $s $r $t \
        "$(echo "$o / $r" | bc -l)" "$(echo "$o / $t" | bc -l)" "$(echo "$s / $t" | bc -l)"
    done
  done
done
