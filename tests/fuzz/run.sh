#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer + UBSan) in build-fuzz and
# runs each for FUZZ_SECONDS (default 30) on its seed corpus in tests/fuzz/corpus/.
# New inputs go to a scratch folder, so the committed seeds stay as they are; a crash
# keeps its input as build-fuzz/crash-<target>-* and fails the run.
#   FUZZ_TARGETS="fuzz_tables fuzz_layouts"  runs only those; JOBS caps the compiles.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$(pwd)

tools/scripts/install_deps.sh --fuzz
cxx=$(command -v clang++-14 || command -v clang++)
cc=$(command -v clang-14 || command -v clang)
build_dir="${FUZZ_BUILD_DIR:-build-fuzz}"
jobs="${JOBS:-$(nproc)}"
seconds="${FUZZ_SECONDS:-30}"

# shellcheck disable=SC2086
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" \
  -DRAILSKETCH_FUZZ=ON -DRAILSKETCH_BENCH=OFF ${CMAKE_ARGS:-} >/dev/null
cmake --build "$build_dir" -j "$jobs" --target fuzz_targets

build_dir=$(cd "$build_dir" && pwd)
targets="${FUZZ_TARGETS:-$(cd tests/fuzz/corpus && ls)}"
failed=()
for name in $targets; do
  work="$build_dir/fuzz-work/$name"
  mkdir -p "$work"
  echo "== $name: ${seconds} s"
  # Inputs of 64 KB at most; each one must finish within 10 s and 2 GB.
  if ! ASAN_OPTIONS=abort_on_error=1:detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$build_dir/bin/$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
      -print_final_stats=1 -artifact_prefix="$build_dir/crash-$name-" \
      "$work" "$root/tests/fuzz/corpus/$name" 2>"$build_dir/$name.log"; then
    tail -n 60 "$build_dir/$name.log"
    failed+=("$name")
  fi
  grep -E '^(Done [0-9]+ runs|stat::number_of_executed_units|stat::peak_rss_mb)' "$build_dir/$name.log" || true
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzzing found faults in: ${failed[*]} (inputs in $build_dir/crash-*)"
  exit 1
fi
echo "fuzzing: no faults in ${seconds} s per target"
