#!/usr/bin/env bash
# Takes the race screenshots (count-down, a boost mid-race, the goal, a ghost) with the GL renderer on a virtual
# display and leaves them in the given folder (default: screenshots/ in the build folder).
#   scripts/screenshots.sh [build-dir] [out-dir]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build}"
out="${2:-$build/screenshots}"
test_bin="$build/tests/integration/raceplay/raceplay_screenshot_tests"
if [[ ! -x "$test_bin" ]]; then
  cmake --build "$build" --target raceplay_screenshot_tests
fi
mkdir -p "$out"
display_pid=""
if [[ -z "${DISPLAY:-}" ]]; then
  export DISPLAY=":$((90 + RANDOM % 100))"
  Xvfb "$DISPLAY" -screen 0 1280x720x24 >/dev/null 2>&1 &
  display_pid=$!
  trap '[[ -n "$display_pid" ]] && kill "$display_pid"' EXIT
  sleep 1
fi
MOWRACE_ASSETS="$here/assets" MOWRACE_SCREENSHOT_DIR="$out" ASAN_OPTIONS=detect_leaks=0 \
  "$test_bin" --gtest_filter='RaceScreenshots.*'
ls -1 "$out"/race_*.png
