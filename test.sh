#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test through CTest.
# BUILD_DIR and CMAKE_ARGS may be set to build elsewhere (the sanitizer build does);
# JOBS caps the parallel compiles and tests (default: every core). BUILD_TARGETS builds only
# those targets (default: everything). CTEST_ARGS replaces the default "-LE soak", which
# leaves the long soak runner out.
set -euo pipefail
cd "$(dirname "$0")"

tools/scripts/install_deps.sh
build_dir="${BUILD_DIR:-build}"
jobs="${JOBS:-$(nproc)}"
# shellcheck disable=SC2086
cmake -S . -B "$build_dir" -G Ninja ${CMAKE_ARGS:-}
# shellcheck disable=SC2086
cmake --build "$build_dir" -j "$jobs" ${BUILD_TARGETS:+--target $BUILD_TARGETS}
ctest --test-dir "$build_dir" --output-on-failure -j "$jobs" ${CTEST_ARGS:--LE soak}
