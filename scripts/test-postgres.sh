#!/usr/bin/env bash
# Starts or stops a throw-away PostgreSQL server for the test run.
#
#   eval "$(bash scripts/test-postgres.sh start)"   # prints the export lines the tests read
#   bash scripts/test-postgres.sh stop
#
# Only the export lines go to stdout; everything else goes to stderr so that eval sees nothing else.
set -euo pipefail

log() { echo "test-postgres: $*" >&2; }

find_bin() {
  local dir
  for dir in $(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V -r); do
    if [ -x "$dir/initdb" ] && [ -x "$dir/pg_ctl" ]; then
      echo "$dir"
      return 0
    fi
  done
  return 1
}

free_port() {
  local port
  for _ in $(seq 1 200); do
    port=$((20000 + RANDOM % 40000))
    # Nobody answering on the port is as good as free for a server started a moment later.
    if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
      echo "$port"
      return 0
    fi
  done
  log "no free port found"
  return 1
}

# PostgreSQL refuses to run as root, so as root the server runs as the postgres user.
as_owner() {
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u postgres -- "$@"
  else
    "$@"
  fi
}

start() {
  local bin dir port
  if ! bin=$(find_bin); then
    log "no PostgreSQL server binaries under /usr/lib/postgresql; PostgreSQL tests will be skipped"
    return 0
  fi
  dir=$(mktemp -d /tmp/mowrace-pg.XXXXXX)
  chmod 755 "$dir"
  if [ "$(id -u)" -eq 0 ]; then
    chown postgres:postgres "$dir"
  fi
  port=$(free_port)

  as_owner "$bin/initdb" -D "$dir/data" -U mowrace --auth=trust --encoding=UTF8 --no-locale >"$dir/initdb.log" 2>&1 || {
    cat "$dir/initdb.log" >&2
    log "initdb failed"
    rm -rf "$dir"
    return 1
  }
  as_owner "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
    -o "-c listen_addresses=127.0.0.1 -p $port -k $dir -c fsync=off -c max_connections=200" start >&2 || {
    cat "$dir/server.log" >&2 || true
    log "the server did not start"
    rm -rf "$dir"
    return 1
  }
  as_owner "$bin/createdb" -h 127.0.0.1 -p "$port" -U mowrace mowrace_test >&2
  log "PostgreSQL running on 127.0.0.1:$port (data in $dir)"
  echo "export MOWRACE_TEST_PG='postgresql://mowrace@127.0.0.1:$port/mowrace_test'"
  echo "export MOWRACE_TEST_PG_DIR='$dir'"
  echo "export MOWRACE_TEST_PG_BIN='$bin'"
}

stop() {
  local dir="${MOWRACE_TEST_PG_DIR:-}"
  local bin="${MOWRACE_TEST_PG_BIN:-}"
  if [ -z "$dir" ] || [ ! -d "$dir" ]; then
    log "nothing to stop"
    return 0
  fi
  [ -n "$bin" ] || bin=$(find_bin)
  as_owner "$bin/pg_ctl" -D "$dir/data" -m fast -w stop >&2 || log "pg_ctl stop failed"
  rm -rf "$dir"
  log "stopped and removed $dir"
}

case "${1:-}" in
  start) start ;;
  stop) stop ;;
  *)
    echo "usage: $0 start|stop" >&2
    exit 2
    ;;
esac
