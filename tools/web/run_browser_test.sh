#!/usr/bin/env bash
# The browser test: serves build-web/ on 127.0.0.1 at a free port and plays it in
# Debian's Chromium through puppeteer-core (installed from npm without a browser).
#
#   tools/web/run_browser_test.sh [WEB_DIR] [OUT_DIR]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
cache="${RAILSKETCH_WEB_CACHE:-$root/build-web-cache}"
web_dir="${1:-$root/build-web}"
out_dir="${2:-$cache/browser-test}"
npm_dir="$cache/npm"
puppeteer_version=24.10.0

if [ ! -f "$web_dir/index.html" ]; then
  echo "browser test: no page in $web_dir (run tools/web/build.sh)" >&2
  exit 1
fi
chromium="${CHROMIUM:-/usr/bin/chromium}"
[ -x "$chromium" ] || { echo "browser test: $chromium is missing (tools/scripts/install_deps.sh --web)" >&2; exit 1; }

if [ ! -f "$npm_dir/node_modules/puppeteer-core/package.json" ] ||
  ! grep -q "\"version\": \"$puppeteer_version\"" "$npm_dir/node_modules/puppeteer-core/package.json"; then
  mkdir -p "$npm_dir"
  [ -f "$npm_dir/package.json" ] || echo '{"private": true}' >"$npm_dir/package.json"
  PUPPETEER_SKIP_DOWNLOAD=1 npm install --prefix "$npm_dir" --no-audit --no-fund --loglevel=error \
    "puppeteer-core@$puppeteer_version"
fi

mkdir -p "$out_dir"
port="$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
"$here/serve.sh" --host 127.0.0.1 --port "$port" --dir "$web_dir" >"$out_dir.server.log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
for _ in $(seq 1 100); do
  python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$port/index.html')" 2>/dev/null && break
  sleep 0.1
done

NPM_DIR="$npm_dir" CHROMIUM="$chromium" \
  node "$here/test/play_in_browser.mjs" "http://127.0.0.1:$port/index.html" "$out_dir" \
  "$root/tests/board/ShippedSolutions.json"
