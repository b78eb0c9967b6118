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
# The suite runs on clang's sanitizers; GCC builds of the game are checked by scripts/release-start.sh
# below. GCC 12 destroys a lambda temporary of a co_await expression twice when its captures have
# destructors, so no sequence may await one (this check finds them before anything is built).
python3 scripts/check-coroutines.py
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
  Xvfb "$display" -screen 0 1280x720x24 -nolisten tcp -noreset >/dev/null 2>&1 &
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

# The game as the README's Install section builds it, with both compilers: installed, started from another
# folder with an empty home, to the title and into a race. Left out of the fast lane and when only some
# tests were asked for.
if [ ${#lanes[@]} -eq 0 ] && [ $# -eq 0 ]; then
  bash scripts/release-start.sh gcc clang
fi
