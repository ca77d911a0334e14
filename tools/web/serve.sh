#!/usr/bin/env bash
# Serves the browser build (build-web/) over HTTP, on this machine only by default;
# files go out as their pre-compressed .gz (or .br) copies to browsers that take them.
#
#   tools/web/serve.sh [--host ADDRESS] [--port PORT] [--dir DIR]
#
# --host 0.0.0.0 lets a phone on your own network open http://THIS-MACHINE:PORT/ ;
# everyone on that network can then reach the page, so use it only at home.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
host=127.0.0.1
port=8080
dir="$root/build-web"
while [ $# -gt 0 ]; do
  case "$1" in
    --host) host="${2:?--host needs an address}"; shift 2 ;;
    --port) port="${2:?--port needs a number}"; shift 2 ;;
    --dir) dir="${2:?--dir needs a folder}"; shift 2 ;;
    -h|--help) sed -n '2,8p' "$0"; exit 0 ;;
    *) echo "serve.sh: unknown option '$1'" >&2; exit 2 ;;
  esac
done
if [ ! -f "$dir/index.html" ]; then
  echo "serve.sh: no page in $dir; run tools/web/build.sh first" >&2
  exit 1
fi
echo "Serving $dir at http://$host:$port/ (Ctrl+C stops)"
# exec: the server keeps this script's process id, so whoever started it can stop it.
exec python3 "$(dirname "$0")/serve.py" --bind "$host" --directory "$dir" "$port"
