#!/usr/bin/env bash
# Builds the game for the browser with Debian's emscripten, offline, into build-web/:
# index.html, railsketch.js, railsketch.wasm and railsketch.data (the packed assets),
# the app manifest with its icons, the offline copy's service worker sw.js, and .gz
# (and .br) copies of the large files for servers that send them as they are.
# The libraries and the CMake build tree are kept in build-web-cache/, so a rerun only
# recompiles what changed; a finished library prefix is also kept in
# ~/.cache/railsketch/web-deps/ (RAILSKETCH_WEB_DEPS_CACHE), keyed by a hash of its
# recipe. JOBS caps the parallel compiles (default 3).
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

# The library prefix depends only on its recipe, so a finished one is also kept outside
# the clone under a hash of what makes it; a fresh clone then skips the ten minutes of
# building it. A miss (or no writable cache folder) builds it here as before.
recipe_key() {
  {
    cat "$here/build_deps.sh" "$here/stb_impl.c"
    emcc --version | head -1
    dpkg-query -W emscripten libsdl2-dev libsdl2-mixer-dev libbullet-dev libsqlite3-dev \
      nlohmann-json3-dev libglm-dev libstb-dev 2>/dev/null || true
  } | sha256sum | cut -c1-16
}
deps_cache="${RAILSKETCH_WEB_DEPS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/railsketch/web-deps}"
kept="$deps_cache/$(recipe_key)"
if [ -f "$kept/.complete" ]; then
  echo "web deps: kept prefix $kept"
  prefix="$kept"
else
  JOBS="$jobs" "$here/build_deps.sh" "$cache/prefix"
  prefix="$cache/prefix"
  # Copied under a private name first, so a half-copied prefix is never taken for a
  # kept one; when another build got there first, its copy stays.
  if mkdir -p "$deps_cache" 2>/dev/null; then
    part="$kept.part-$$"
    if cp -a "$cache/prefix" "$part" 2>/dev/null && mv -T "$part" "$kept" 2>/dev/null; then
      echo "web deps: kept a copy in $kept"
    fi
    rm -rf "$part"
  fi
fi

echo "web: building the game"
# A kept prefix leaves build-web-cache/ unmade in a fresh clone.
mkdir -p "$cache"
emcmake cmake -S "$root" -B "$cache/game" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  "-DRAILSKETCH_WEB_PREFIX=$prefix" -DRAILSKETCH_BENCH=OFF \
  "-DCMAKE_CROSSCOMPILING_EMULATOR=node;--no-experimental-fetch" >"$cache/game-configure.log" 2>&1 ||
  { tail -40 "$cache/game-configure.log"; exit 1; }
cmake --build "$cache/game" -j "$jobs" --target railsketch

mkdir -p "$out/icons"
for f in railsketch.js railsketch.wasm railsketch.data "$here/manifest.webmanifest" \
  "$here/icons/icon-192.png" "$here/icons/icon-512.png"; do
  case "$f" in /*) from="$f" ;; *) from="$cache/game/bin/$f" ;; esac
  name="${f#"$here/"}"
  cp "$from" "$out/$name.tmp"
  mv "$out/$name.tmp" "$out/$name"
done
# Pre-compressed copies for serve.sh (and any server that can send them); the smaller
# one is what a first visit transfers.
compress() {
  gzip -9 -n -c "$out/$1" >"$out/$1.gz.tmp" && mv "$out/$1.gz.tmp" "$out/$1.gz"
  local smallest="$out/$1.gz"
  if command -v brotli >/dev/null; then
    brotli -q 11 -f -o "$out/$1.br" "$out/$1"
    [ "$(stat -c %s "$out/$1.br")" -lt "$(stat -c %s "$smallest")" ] && smallest="$out/$1.br"
  fi
  stat -c %s "$smallest"
}
# The page's loading bar knows every download's size and what it costs on the wire.
total=0
sent=0
downloads=""
for f in railsketch.js railsketch.wasm railsketch.data; do
  size="$(stat -c %s "$out/$f")"
  wire="$(compress "$f")"
  downloads="$downloads${downloads:+, }\"$f\": [$size, $wire]"
  total=$((total + size))
  sent=$((sent + wire))
done
sed "s|@DOWNLOADS@|{$downloads}|" "$here/index.html" >"$out/index.html.tmp"
mv "$out/index.html.tmp" "$out/index.html"
total=$((total + $(stat -c %s "$out/index.html")))
sent=$((sent + $(compress index.html)))
# The offline copy's cache is named after this build, so a new build replaces it whole.
build_id="$(cat "$out/railsketch.js" "$out/railsketch.wasm" "$out/railsketch.data" "$out/index.html" | sha256sum | cut -c1-12)"
sed "s/@BUILD_ID@/$build_id/" "$here/sw.js" >"$out/sw.js.tmp"
mv "$out/sw.js.tmp" "$out/sw.js"
echo "web: built $out (page + js + wasm + data: $((total / 1024)) KiB, $((sent / 1024)) KiB compressed)"
