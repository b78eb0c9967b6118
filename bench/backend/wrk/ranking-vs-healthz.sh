#!/usr/bin/env bash
# The ranking under keep-alive load next to the same server's health check, with wrk (Debian's package):
#   bash bench/backend/wrk/ranking-vs-healthz.sh BUILD_DIR DATABASE [CONNECTIONS...]
# DATABASE is a SQLite file with RECORDS records on course 0001 (the ranking benchmarks build one in the
# build folder: BUILD_DIR/bench-data/mowrace-bench-ranking-v*-1000000.sqlite). Prints requests per second
# of each and the ratio.
# RECORDS and PAGES go to ranking.lua; THREADS (8) and DURATION (10s) to wrk.
set -euo pipefail
build=${1:?build dir}
db=${2:?database}
shift 2
connections=("$@")
[ ${#connections[@]} -eq 0 ] && connections=(32 64)
threads=${THREADS:-8}
duration=${DURATION:-10s}
here=$(cd "$(dirname "$0")" && pwd)

# A random port; another one when it is taken.
server=
trap '[ -n "$server" ] && kill $server 2>/dev/null; wait 2>/dev/null || true' EXIT
for _ in 1 2 3 4 5; do
  port=$((20000 + RANDOM % 20000))
  "$build/apps/mowrace-server/mowrace-server" --listen "127.0.0.1:$port" --db "$db" --threads "$threads" \
    --quiet 2> /dev/null &
  server=$!
  for _ in $(seq 100); do
    kill -0 $server 2>/dev/null || break
    curl -sf "http://127.0.0.1:$port/healthz" > /dev/null && break 2
    sleep 0.1
  done
  server=
done
[ -n "$server" ] || { echo "the server did not start" >&2; exit 1; }

rps() { awk '/Requests\/sec/ {print $2}'; }
for c in "${connections[@]}"; do
  health=$(wrk -t "$threads" -c "$c" -d "$duration" "http://127.0.0.1:$port/healthz" | rps)
  ranking=$(wrk -t "$threads" -c "$c" -d "$duration" -s "$here/ranking.lua" "http://127.0.0.1:$port" | rps)
  awk -v c="$c" -v h="$health" -v r="$ranking" \
    'BEGIN { printf "connections %d: healthz %.0f req/s, ranking %.0f req/s, ratio %.2f\n", c, h, r, r / h }'
done
