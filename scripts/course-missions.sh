#!/usr/bin/env bash
# Suggests the three mission times of courses from the autopilot's run: about 108 %, 100 % and 94 % of
# its race time in whole seconds (the sum of the laps; on a cut-all course the time it took to mow the
# whole field). A course the autopilot does not finish gets no suggestion and makes the script fail.
#   scripts/course-missions.sh [build-dir] Track0013 [Track0014 ...]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="$here/build/test"
if [[ $# -gt 0 && -d "$1" ]]; then
  build="$1"
  shift
fi
if [[ $# -eq 0 ]]; then
  echo "usage: $0 [build-dir] TrackNNNN..." >&2
  exit 2
fi
game="$build/apps/mowrace/mowrace"
if [[ ! -x "$game" ]]; then
  cmake --build "$build" --target mowrace
fi
status=0
for track in "$@"; do
  if [[ ! "$track" =~ ^Track[0-9]{4}$ ]]; then
    echo "$track: not a course scene name (TrackNNNN)" >&2
    status=1
    continue
  fi
  if ! report="$(MOWRACE_ASSETS="$here/assets" ASAN_OPTIONS=detect_leaks=0 "$game" --headless --race "$track" --autopilot)"; then
    echo "$track: the autopilot did not finish" >&2
    printf '%s\n' "$report" >&2
    status=1
    continue
  fi
  # "Total: MM:SS:mmm" after a time attack, "... N/M patches in MM:SS:mmm" after a cut-all, which only
  # counts as finished when the whole field was mown (N = M) before the time ran out.
  patches="$(printf '%s\n' "$report" | sed -n 's/.* \([0-9]*\/[0-9]*\) patches in .*/\1/p')"
  if [[ -n "$patches" && "${patches%/*}" != "${patches#*/}" ]]; then
    echo "$track: the autopilot mowed $patches patches before the time ran out" >&2
    status=1
    continue
  fi
  time="$(printf '%s\n' "$report" | sed -n -e 's/^Total: \([0-9:]*\)$/\1/p' -e 's/.* patches in \([0-9:]*\)$/\1/p' | tail -1)"
  if [[ -z "$time" ]]; then
    echo "$track: no race time in the autopilot's report" >&2
    status=1
    continue
  fi
  printf '%s\n' "$report" | sed 's/^/  /' >&2
  echo "$time" | awk -F: -v track="$track" '{
    t = $1 * 60 + $2 + $3 / 1000
    printf "%s autopilot %.3f s  missions %d %d %d\n", track, t, int(t * 1.08 + 0.5), int(t + 0.5), int(t * 0.94 + 0.5)
  }'
done
exit "$status"
