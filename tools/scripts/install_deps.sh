#!/usr/bin/env bash
# Installs the Debian packages the game needs, only those that are missing.
#   tools/scripts/install_deps.sh [--window] [--web]
set -euo pipefail

packages=(build-essential cmake ninja-build pkg-config libsdl2-dev libsdl2-mixer-dev libbullet-dev
  nlohmann-json3-dev libsqlite3-dev libglm-dev libstb-dev libgles-dev libegl-dev
  libgtest-dev libgmock-dev libbenchmark-dev fonts-dejavu-core libimgui-dev fonts-vlgothic)
# --window: Xvfb to look at the window without a display.
# --web: the browser build and its test (Debian's emscripten, Chromium, Node with npm for
# puppeteer-core, dpkg-dev to unpack the source packages the libraries are built from,
# brotli for the pre-compressed copies of the page's files).
# --assets: oggenc and pyftsubset, to rewrite the committed sounds and fonts
# (tools/generate_assets.sh, tools/scripts/cut_fonts.py).
# --fuzz: clang and its libFuzzer runtime for tests/fuzz.
for flag in "$@"; do
  case "$flag" in
    --window) packages+=(xvfb) ;;
    --assets) packages+=(vorbis-tools fonttools) ;;
    --fuzz) packages+=(clang-14 libclang-rt-14-dev) ;;
    --web)
      packages+=(emscripten chromium dpkg-dev python3 brotli)
      # Node may come from elsewhere with npm inside; only ask Debian when it is missing.
      command -v node >/dev/null 2>&1 || packages+=(nodejs)
      command -v npm >/dev/null 2>&1 || packages+=(npm)
      ;;
    *) echo "install_deps.sh: unknown option '$flag'" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
