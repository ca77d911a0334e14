#!/usr/bin/env bash
# Soak runner: N random play scripts (taps, drags, held fingers, back keys) against the
# game, headless, each in a fresh store. A script fails on a sanitizer report, a hang,
# a non-zero exit or an error log line not listed in expected-errors.txt; failing
# scripts are kept with the game's output in the report folder.
#   tools/soak/soak.sh [-n N] [--frames F] [--seed S] [--bin GAME] [--out DIR]
# The default game is the sanitizer build's (build-asan/bin/railsketch).
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"

count=20
frames=3000
seed=1
bin="$root/build-asan/bin/railsketch"
out="$root/build-asan/soak"
hang_seconds=180
while [ $# -gt 0 ]; do
  case "$1" in
    -n) count="$2"; shift 2 ;;
    --frames) frames="$2"; shift 2 ;;
    --seed) seed="$2"; shift 2 ;;
    --bin) bin="$2"; shift 2 ;;
    --out) out="$2"; shift 2 ;;
    --hang-seconds) hang_seconds="$2"; shift 2 ;;
    -h|--help) sed -n '2,8p' "$0"; exit 0 ;;
    *) echo "soak: unknown argument '$1'" >&2; exit 2 ;;
  esac
done
if [ ! -x "$bin" ]; then
  echo "soak: no game at $bin (build the sanitizer build first, see the README)" >&2
  exit 2
fi
mkdir -p "$out"
work="$(mktemp -d "${TMPDIR:-/tmp}/railsketch-soak-XXXXXX")"
trap 'rm -rf "$work"' EXIT
# A tap may reach the terms or privacy buttons: no browser opens during a soak.
mkdir -p "$work/bin"
printf '#!/bin/sh\nexit 0\n' > "$work/bin/xdg-open"
chmod +x "$work/bin/xdg-open"
export PATH="$work/bin:$PATH"

# One random script: a mix of gestures spread over the frames, in frame order.
make_script() {
  local f=30 x y steps i hold
  echo "# soak script, seed $1"
  RANDOM=$1
  while [ $f -lt $((frames - 40)) ]; do
    x=$((RANDOM % 720)); y=$((RANDOM % 1280))
    case $((RANDOM % 10)) in
      0|1|2|3)  # tap
        echo "$f Began $x $y"; echo "$((f + 1)) Ended $x $y"; f=$((f + 2 + RANDOM % 40)) ;;
      4|5|6)  # drag
        steps=$((4 + RANDOM % 20))
        echo "$f Began $x $y"
        for ((i = 1; i <= steps; i++)); do
          x=$(((x + RANDOM % 61 - 30 + 720) % 720)); y=$(((y + RANDOM % 61 - 30 + 1280) % 1280))
          echo "$((f + i)) Moved $x $y"
        done
        echo "$((f + steps + 1)) Ended $x $y"; f=$((f + steps + 2 + RANDOM % 30)) ;;
      7|8)  # held finger (fast forward while trains run)
        hold=$((30 + RANDOM % 300))
        echo "$f Began $x $y"; echo "$((f + hold)) Ended $x $y"; f=$((f + hold + 1)) ;;
      9)  # back key
        echo "$f Key Escape"; f=$((f + 5 + RANDOM % 60)) ;;
    esac
  done
}

expected="$here/expected-errors.txt"
failures=0
start=$(date +%s)
for ((n = 0; n < count; n++)); do
  s=$((seed + n))
  script="$work/script-$s.txt"
  make_script "$s" > "$script"
  data="$work/data-$s"
  mkdir -p "$data"
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:halt_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    timeout "$hang_seconds" "$bin" --headless --frames "$frames" --seed "$s" --data-dir "$data" \
    --replay "$script" > "$work/out-$s.txt" 2>&1
  code=$?
  problem=""
  if [ $code -eq 124 ]; then
    problem="hang (no end after ${hang_seconds} s)"
  elif grep -qE 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$work/out-$s.txt"; then
    problem="sanitizer report"
  elif [ $code -ne 0 ]; then
    problem="exit code $code"
  else
    unexpected=$(grep '^\[error\] ' "$work/out-$s.txt" | grep -v -F -f <(grep -v '^#' "$expected" | sed '/^$/d') | head -n 3)
    [ -n "$unexpected" ] && problem="error log: $unexpected"
  fi
  if [ -n "$problem" ]; then
    failures=$((failures + 1))
    cp "$script" "$out/fail-$s.txt"
    cp "$work/out-$s.txt" "$out/fail-$s.log"
    echo "soak: script seed $s: $problem (kept as $out/fail-$s.txt)"
  fi
done
echo "soak: $count script(s) of $frames frames, $failures failing, $(( $(date +%s) - start )) s"
[ $failures -eq 0 ]
