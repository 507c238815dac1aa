#!/usr/bin/env bash
# Sets up, builds and runs every test; then builds a second time with the
# address and undefined-behaviour sanitizers and runs every test there too.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
BUILD=${KELMU_BUILD_DIR:-build}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELMU_SANITIZE=OFF >/dev/null
cmake --build "$BUILD" -j "$(nproc)"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$BUILD" --output-on-failure -j "$(nproc)" --timeout 300

# Unoptimised with line tables only: the quickest to build, and Qt's own
# checks in its headers are on. The tests are listed at build time, so the
# options hold for the build too. The first report ends a program with an
# exit code none of ours uses, so that a test expecting a program's refusal
# still fails on it.
SAN_BUILD=${KELMU_SANITIZE_BUILD_DIR:-build-asan}
export ASAN_OPTIONS=halt_on_error=1:exitcode=86:detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1
export UBSAN_OPTIONS=halt_on_error=1:exitcode=86:print_stacktrace=1
cmake -S . -B "$SAN_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 \
  -DKELMU_SANITIZE=ON -DKELMU_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$SAN_BUILD" -j "$(nproc)"
ctest --test-dir "$SAN_BUILD" --output-on-failure -j "$(nproc)" --timeout 300
