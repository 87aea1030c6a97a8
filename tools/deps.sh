#!/usr/bin/env bash
# Installs the Debian packages that are missing. Sourced by play.sh and test.sh.
# Usage: tools/deps.sh build|test|fuzz (fuzz: clang and libFuzzer for fuzz/run.sh, only when asked for)
set -euo pipefail

build_pkgs=(build-essential cmake pkg-config libsdl2-dev libsdl2-mixer-dev libbullet-dev libsqlite3-dev
            libcurl4-openssl-dev nlohmann-json3-dev libstb-dev libfreetype-dev fonts-dejavu-core
            fonts-wqy-microhei libepoxy-dev)
test_pkgs=(googletest libgtest-dev libbenchmark-dev libcpp-httplib-dev openjdk-17-jdk-headless xvfb sox python3 xdotool imagemagick
           clang libclang-rt-14-dev lld)

fuzz_pkgs=(clang libclang-rt-14-dev)

want=("${build_pkgs[@]}")
if [ "${1:-build}" = test ]; then want+=("${test_pkgs[@]}"); fi
if [ "${1:-build}" = fuzz ]; then want+=("${fuzz_pkgs[@]}"); fi

missing=()
for p in "${want[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
