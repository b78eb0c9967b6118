#!/usr/bin/env bash
# Builds the test programs labelled "threads" (the HTTP server, the room service, the audio thread, the
# instance channel) with ThreadSanitizer and runs their tests; any reported race fails the run.
# Extra arguments go to ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${MOWRACE_TSAN_BUILD:-build/tsan}
jobs=${MOWRACE_JOBS:-$(nproc 2>/dev/null || echo 2)}
export CC=clang CXX=clang++
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g1" \
  -DMOWRACE_TSAN=ON -DMOWRACE_BENCH=OFF -DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=8 \
  -DMOWRACE_WERROR=ON >/dev/null
# The programs carrying the label, read from the test folders' own lists.
mapfile -t targets < <(grep -rhoE --include=CMakeLists.txt 'mowrace_add_test\(NAME [a-z_0-9]+ LABELS threads' tests |
  awk '{print $2}' | sort -u)
[ ${#targets[@]} -gt 0 ] || { echo "test-tsan: no test program is labelled threads" >&2; exit 1; }
# Helpers the tests start as child processes are built with them.
cmake --build "$build" -j "$jobs" --target "${targets[@]}" online_test_peer room_test_peer mowrace-room mowrace-server

export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$PWD/tests/support/tsan.supp"
export MOWRACE_REQUIRE_ALL=${MOWRACE_REQUIRE_ALL:-1}
cleanup=()
trap 'for c in "${cleanup[@]}"; do eval "$c"; done' EXIT
if [ -z "${DISPLAY:-}" ] && command -v Xvfb >/dev/null 2>&1; then
  display=":$((300 + RANDOM % 100))"
  Xvfb "$display" -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 &
  cleanup+=("kill $! 2>/dev/null || true")
  export DISPLAY="$display"
  sleep 1
fi
if [ -f scripts/test-postgres.sh ] && [ -z "${MOWRACE_TEST_PG:-}" ]; then
  eval "$(bash scripts/test-postgres.sh start)"
  cleanup+=("bash scripts/test-postgres.sh stop")
fi
ctest --test-dir "$build" --output-on-failure -j "$jobs" -L '^threads$' "$@"
