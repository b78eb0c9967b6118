#!/usr/bin/env bash
# Sets up, builds the test build (AddressSanitizer + UndefinedBehaviorSanitizer) and runs the whole suite.
set -euo pipefail
cd "$(dirname "$0")/.."

# --fast: only the unit and integration lanes (CI runs every lane: e2e and screenshot as well).
lanes=()
if [ "${1:-}" = "--fast" ]; then
  lanes=(-L '^(unit|integration)$')
  shift
fi

bash scripts/setup.sh
jobs=$(nproc 2>/dev/null || echo 2)
# Light optimisation, line tables only and unity builds of the libraries keep a sanitizer build quick
# on a two-core machine; the benchmarks are built by the Release build and run by hand.
# Clang: GCC 12 miscompiles some co_await expressions (it destroys by-value call arguments twice), and
# every step of the game is a coroutine.
export CC=clang CXX=clang++
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g1" \
  -DMOWRACE_SANITIZE=ON -DMOWRACE_BENCH=OFF -DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=8 \
  -DMOWRACE_WERROR=ON
cmake --build build/test -j "$jobs"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
# Every test that needs a display or a database gets one here, so none may skip.
export MOWRACE_REQUIRE_ALL=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# Tests that draw need a display; give them a private one.
cleanup=()
trap 'for c in "${cleanup[@]}"; do eval "$c"; done' EXIT
if [ -z "${DISPLAY:-}" ] && command -v Xvfb >/dev/null 2>&1; then
  display=":$((90 + RANDOM % 100))"
  Xvfb "$display" -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 &
  cleanup+=("kill $! 2>/dev/null || true")
  export DISPLAY="$display"
  sleep 1
fi

# The storage suite also runs against a real PostgreSQL, started here for the duration of the run.
if [ -f scripts/test-postgres.sh ]; then
  eval "$(bash scripts/test-postgres.sh start)"
  cleanup+=("bash scripts/test-postgres.sh stop")
fi

ctest --test-dir build/test --output-on-failure -j "$jobs" "${lanes[@]}" "$@"
