#!/usr/bin/env bash
# Builds the Debian packages (cpack -G DEB), checks them with lintian, installs them on this machine,
# starts the installed game headless from another folder and both daemons the way their systemd units
# do, then removes the packages again. Needs root (dpkg). Run by CI after the suite.
#   MOWRACE_PACKAGE_BUILD   build folder (default build/pkg)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=${MOWRACE_PACKAGE_BUILD:-build/pkg}
jobs=${MOWRACE_JOBS:-$(nproc 2>/dev/null || echo 2)}
packages=(mowrace mowrace-server mowrace-data)

fail() {
  echo "package-test: $*" >&2
  exit 1
}
[ "$(id -u)" -eq 0 ] || fail "needs root to install packages"
for p in "${packages[@]}"; do
  if dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "installed"; then
    fail "$p is already installed here; remove it first (this test installs and removes its own)"
  fi
done
had_user=0
getent passwd mowrace >/dev/null && had_user=1

# Clang, as the test build: GCC 12 miscompiles some of the game's coroutines.
export CC=${CC:-clang} CXX=${CXX:-clang++}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DMOWRACE_TESTS=OFF -DMOWRACE_BENCH=OFF -DMOWRACE_WERROR=ON >/dev/null
cmake --build "$build" -j "$jobs"
rm -f "$build"/*.deb
(cd "$build" && cpack -G DEB >/dev/null)
mapfile -t debs < <(ls "$build"/*.deb)
[ "${#debs[@]}" -eq 3 ] || fail "expected three packages, got: ${debs[*]}"
for deb in "${debs[@]}"; do
  echo "== $(basename "$deb")"
  dpkg-deb --field "$deb" Package Architecture Depends | sed 's/^/   /'
done

# Dependencies come from dpkg-shlibdeps: the programs' libraries must be there without being listed.
dpkg-deb --field "$build"/mowrace_*.deb Depends | grep -q 'libsdl2' || fail "the game's Depends lack SDL (shlibdeps did not run)"
dpkg-deb --field "$build"/mowrace-server_*.deb Depends | grep -q 'libenet' || fail "the daemons' Depends lack ENet"

echo "== lintian"
lintian --fail-on error --suppress-tags-from-file /dev/null "${debs[@]}" || fail "lintian reports errors"

work=$(mktemp -d)
chmod 0711 "$work"  # the daemons, run as their own user, reach their notify sockets in here
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  DEBIAN_FRONTEND=noninteractive apt-get purge -y -q "${packages[@]}" >/dev/null 2>&1 || true
  if [ "$had_user" -eq 0 ] && getent passwd mowrace >/dev/null; then deluser --system --quiet mowrace || true; fi
  if getent group mowrace >/dev/null && [ "$had_user" -eq 0 ]; then delgroup --system --quiet mowrace || true; fi
  rm -rf /var/lib/mowrace-server "$work"
}
trap cleanup EXIT

echo "== install"
DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${debs[@]/#/$root/}" >/dev/null
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}\n' "$p" | grep -q "install ok installed" || fail "$p did not install"
done
getent passwd mowrace | awk -F: '$3 >= 1000 { exit 1 }' || fail "the mowrace user is not a system user"
appstreamcli validate --no-net /usr/share/metainfo/io.github.mowrace.Mowrace.metainfo.xml
desktop-file-validate /usr/share/applications/mowrace.desktop
grep -q '^MimeType=x-scheme-handler/mowrace;' /usr/share/applications/mowrace.desktop || fail "no mowrace:// opener"
for size in 16 32 48 64 128 256 512; do
  [ -s "/usr/share/icons/hicolor/${size}x${size}/apps/mowrace.png" ] || fail "no ${size}px icon"
done
systemd-analyze verify /lib/systemd/system/mowrace-server.service /lib/systemd/system/mowrace-room.service

echo "== the installed game, headless, from another folder"
mkdir -p "$work/home"
(cd "$work" && env -u MOWRACE_ASSETS HOME="$work/home" XDG_DATA_HOME="$work/home/data" \
  XDG_CONFIG_HOME="$work/home/config" MOWRACE_OPEN_URLS=off \
  timeout 120 /usr/games/mowrace --headless --race Track0002 --frames 120) || fail "the installed game did not run"

# Each daemon runs as its unit runs it: the unit's own ExecStart line, as the unit's user, in the state
# folder systemd would make, with NOTIFY_SOCKET so its readiness is seen. Under a running systemd the
# units themselves are started instead.
exec_start() {
  sed -n 's/^ExecStart=//p' "/lib/systemd/system/$1.service"
}
start_daemon() {  # start_daemon UNIT EXTRA-ARGS: starts it, waits for READY=1, leaves its pid in $daemon_pid
  local unit=$1 extra=$2 socket="$work/$1.notify" log="$work/$1.log"
  local line
  line=$(exec_start "$unit")
  line=${line//\$MOWRACE_SERVER_ARGS/$extra}
  line=${line//\$MOWRACE_ROOM_ARGS/$extra}
  python3 "$root/scripts/notify-listen.py" "$socket" "$work/$unit.ready" &
  local listener=$!
  for _ in $(seq 50); do [ -S "$socket" ] && break; sleep 0.1; done
  chmod 0666 "$socket"
  # shellcheck disable=SC2086 # the unit's command line is split into words as systemd splits it
  (cd /var/lib/mowrace-server && exec setpriv --reuid=mowrace --regid=mowrace --init-groups \
    env NOTIFY_SOCKET="$socket" $line) >"$log" 2>&1 &
  daemon_pid=$!
  pids+=("$daemon_pid")
  wait "$listener" || { cat "$log" >&2; fail "$unit never said READY=1"; }
}

if [ -d /run/systemd/system ]; then
  echo "== daemons under systemd"
  systemctl start mowrace-server.service mowrace-room.service
  systemctl is-active mowrace-server.service mowrace-room.service
  curl -fsS http://127.0.0.1:8080/healthz >/dev/null || fail "the server's /healthz did not answer"
  systemctl stop mowrace-server.service mowrace-room.service
else
  echo "== daemons by their units' ExecStart (no systemd running here)"
  install -d -o mowrace -g mowrace -m 0750 /var/lib/mowrace-server
  port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
  start_daemon mowrace-server "--listen 127.0.0.1:$port"
  server=$daemon_pid
  curl -fsS "http://127.0.0.1:$port/healthz" >/dev/null || fail "the server's /healthz did not answer"
  [ -f /var/lib/mowrace-server/mowrace.sqlite ] || fail "the server made no database in its state folder"
  [ "$(stat -c %U /var/lib/mowrace-server/mowrace.sqlite)" = mowrace ] || fail "the database is not the service user's"
  start_daemon mowrace-room "--listen 127.0.0.1:0"
  room=$daemon_pid
  grep -q "mowrace-room listening on" "$work/mowrace-room.log" || fail "the room service did not bind"
  kill -TERM "$server" "$room"
  wait "$server" || fail "mowrace-server did not stop cleanly on SIGTERM"
  wait "$room" || fail "mowrace-room did not stop cleanly on SIGTERM"
  pids=()
fi

echo "== remove"
DEBIAN_FRONTEND=noninteractive apt-get purge -y -q "${packages[@]}" >/dev/null
for p in "${packages[@]}"; do
  if dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed"; then fail "$p is still installed"; fi
done
[ ! -e /usr/games/mowrace ] && [ ! -e /usr/bin/mowrace-server ] || fail "programs are left behind"
echo "package-test: packages built, clean under lintian, installed, run and removed"
