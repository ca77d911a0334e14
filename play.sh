#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game in a window.
set -euo pipefail
cd "$(dirname "$0")"

tools/scripts/install_deps.sh --window
cmake -S . -B build -G Ninja
cmake --build build -j "$(nproc)" --target railsketch
exec build/bin/railsketch "$@"
