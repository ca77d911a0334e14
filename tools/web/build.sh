#!/usr/bin/env bash
# Builds the game for the browser with Debian's emscripten, offline, into build-web/:
# index.html, railsketch.js, railsketch.wasm and railsketch.data (the packed assets).
# The libraries and the CMake build tree are kept in build-web-cache/, so a rerun only
# recompiles what changed. JOBS caps the parallel compiles (default 3).
#
#   tools/web/build.sh          then   tools/web/serve.sh
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
out="$root/build-web"
cache="${RAILSKETCH_WEB_CACHE:-$root/build-web-cache}"
jobs="${JOBS:-3}"
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"

"$root/tools/scripts/install_deps.sh" --web
JOBS="$jobs" "$here/build_deps.sh" "$cache/prefix"

echo "web: building the game"
emcmake cmake -S "$root" -B "$cache/game" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  "-DRAILSKETCH_WEB_PREFIX=$cache/prefix" -DRAILSKETCH_BENCH=OFF \
  "-DCMAKE_CROSSCOMPILING_EMULATOR=node;--no-experimental-fetch" >"$cache/game-configure.log" 2>&1 ||
  { tail -40 "$cache/game-configure.log"; exit 1; }
cmake --build "$cache/game" -j "$jobs" --target railsketch

mkdir -p "$out"
for f in railsketch.js railsketch.wasm railsketch.data "$here/index.html"; do
  case "$f" in /*) from="$f" ;; *) from="$cache/game/bin/$f" ;; esac
  name="$(basename "$f")"
  cp "$from" "$out/$name.tmp"
  mv "$out/$name.tmp" "$out/$name"
done
total=0
gz=0
for f in railsketch.js railsketch.wasm railsketch.data; do
  total=$((total + $(stat -c %s "$out/$f")))
  gz=$((gz + $(gzip -9 -c "$out/$f" | wc -c)))
done
echo "web: built $out (js + wasm + data: $((total / 1024)) KiB, $((gz / 1024)) KiB gzipped)"
