#!/usr/bin/env bash
# Every folder of game/ sits on a floor and may include only folders on floors below it (and engine/,
# platform/, room/ and backend/ libraries outside the game). Prints each include that climbs and fails
# when there is one. The map is the one game/CMakeLists.txt adds the folders in.
set -euo pipefail
root="${1:-$(cd "$(dirname "$0")/../../.." && pwd)}"
declare -A floor=(
  [base]=1 [course]=1 [replay]=1
  [data]=2
  [core]=3 [mower]=3 [server]=3
  [services]=4 [looks]=4 [online]=4
  [ghost]=5
  [race]=6
  [events]=7
  [screens]=8
  [app]=9
  [tools]=10
)
bad=0
checked=0
while IFS= read -r file; do
  rel="${file#"$root"/game/}"
  folder="${rel%%/*}"
  own="${floor[$folder]:-}"
  if [ -z "$own" ]; then
    echo "$file: folder game/$folder has no floor in the map"
    bad=1
    continue
  fi
  while IFS=: read -r line target; do
    checked=$((checked + 1))
    to="${target#game/}"
    to="${to%%/*}"
    theirs="${floor[$to]:-}"
    if [ -z "$theirs" ]; then
      echo "game/$rel:$line: includes game/$to, which has no floor"
      bad=1
    elif [ "$to" != "$folder" ] && [ "$theirs" -ge "$own" ]; then
      echo "game/$rel:$line: game/$folder (floor $own) includes $target (floor $theirs)"
      bad=1
    fi
  done < <(grep -no '^[[:space:]]*#[[:space:]]*include[[:space:]]*"game/[^"]*"' "$file" | sed -E 's/^([0-9]+):.*"(game\/[^"]*)"/\1:\2/')
done < <(find "$root/game" -name '*.h' -o -name '*.cpp' | sort)
# sim/ is the race both sides run: it stands on engine/core alone, and the server stands on sim/, so
# neither reaches into the game (or, for sim/, the platform and the server).
while IFS= read -r hit; do
  echo "$hit: includes a folder above it"
  bad=1
done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"(game|platform|backend|room)/' "$root/sim" || true
         grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"(game|platform)/' "$root/backend" || true)
if [ "$checked" -eq 0 ]; then
  echo "no game includes found under $root/game: the check looked in the wrong place"
  exit 1
fi
[ "$bad" -eq 0 ] && echo "game/: $checked includes, none climbs a floor"
exit "$bad"
