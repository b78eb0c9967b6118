#!/usr/bin/env bash
# Builds the game the way the README's Install section does (a Release build, installed into a prefix) with
# each compiler named on the command line, then starts the installed programs as a new player would: from
# another folder, with an empty home, headless to the title and into a race, and in a window to the title.
#
#   bash scripts/release-start.sh gcc clang
#
# A window needs DISPLAY (scripts/test.sh starts a private Xvfb); without one the windowed start is left out.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
jobs=$(nproc 2>/dev/null || echo 2)

fail() {
  echo "release-start: $*" >&2
  exit 1
}

# Runs a program with its output kept; fails with the output shown when the exit code is not `want`.
expect_exit() {
  local want=$1 log=$2
  shift 2
  local code=0
  "$@" >"$log" 2>&1 || code=$?
  if [ "$code" -ne "$want" ]; then
    cat "$log" >&2
    fail "'$*' ended with $code, expected $want"
  fi
}

# True when the PNG is not one flat colour (a window that drew nothing is one colour).
png_has_picture() {
  python3 - "$1" <<'EOF'
import struct, sys, zlib
data = open(sys.argv[1], "rb").read()
assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
pos, idat, width, height, channels = 8, b"", 0, 0, 4
while pos < len(data):
    length, kind = struct.unpack(">I4s", data[pos:pos + 8])
    body = data[pos + 8:pos + 8 + length]
    if kind == b"IHDR":
        width, height, depth, colour = struct.unpack(">IIBB", body[:10])
        channels = {2: 3, 6: 4}[colour]
    elif kind == b"IDAT":
        idat += body
    pos += 12 + length
raw = zlib.decompress(idat)
stride = width * channels
rows, prev = [], bytearray(stride)
for y in range(height):
    f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
    for i in range(stride):
        a = line[i - channels] if i >= channels else 0
        b, c = prev[i], prev[i - channels] if i >= channels else 0
        if f == 1: line[i] = (line[i] + a) & 255
        elif f == 2: line[i] = (line[i] + b) & 255
        elif f == 3: line[i] = (line[i] + (a + b) // 2) & 255
        elif f == 4:
            p = a + b - c
            pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
    rows.append(bytes(line))
    prev = line
colours = {row[x:x + 3] for row in rows[::8] for x in range(0, stride, channels * 8)}
sys.exit(0 if len(colours) >= 16 else 1)
EOF
}

check_compiler() {
  local cc=$1 cxx
  local -a extra=()
  case "$cc" in
    # GCC's link-time type check also refuses two classes under one name (see MOWRACE_ODR_CHECK).
    gcc) cxx=g++ extra=(-DMOWRACE_ODR_CHECK=ON) ;;
    clang) cxx=clang++ ;;
    *) fail "unknown compiler '$cc' (gcc or clang)" ;;
  esac
  local build="$root/build/release-$cc" prefix="$root/build/release-$cc/prefix"
  echo "release-start: $cc: building and installing into $prefix"
  CC=$cc CXX=$cxx cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMOWRACE_TESTS=OFF \
    -DMOWRACE_BENCH=OFF "-DCMAKE_INSTALL_PREFIX=$prefix" "${extra[@]}" >/dev/null
  cmake --build "$build" -j "$jobs"
  rm -rf "$prefix"
  cmake --install "$build" >/dev/null

  # A new player: nothing of ours in the home folder, started from a folder that is not the program's.
  local play
  play=$(mktemp -d)
  mkdir -p "$play/home" "$play/elsewhere"
  local -a env_play=(env -u MOWRACE_ASSETS -u MOWRACE_PROFILE_DIR -u XDG_DATA_HOME -u XDG_CONFIG_HOME
    "HOME=$play/home" "XDG_RUNTIME_DIR=$play/run" MOWRACE_OPEN_URLS=off)
  mkdir -m 0700 "$play/run"
  pushd "$play/elsewhere" >/dev/null
  expect_exit 0 title.log "${env_play[@]}" "$prefix/bin/mowrace" --headless --frames 600
  expect_exit 0 race.log "${env_play[@]}" "$prefix/bin/mowrace" --headless --race Track0001 --frames 900
  expect_exit 0 autopilot.log "${env_play[@]}" "$prefix/bin/mowrace" --headless --race Track0001 --autopilot
  grep -qi "lap" autopilot.log || { cat autopilot.log >&2; fail "$cc: the autopilot race printed no lap times"; }
  expect_exit 0 validate.log "${env_play[@]}" "$prefix/bin/mowrace-editor" --validate \
    "$prefix/share/mowrace/assets/Courses/Track0001.course"
  if [ -n "${DISPLAY:-}" ]; then
    expect_exit 0 window.log "${env_play[@]}" "$prefix/bin/mowrace" --frames 240 --screenshot title.png
    png_has_picture title.png || fail "$cc: the title window drew nothing ($play/elsewhere/title.png)"
    expect_exit 0 editor.log "${env_play[@]}" "$prefix/bin/mowrace-editor" --frames 60 --screenshot editor.png
    png_has_picture editor.png || fail "$cc: the editor window drew nothing ($play/elsewhere/editor.png)"
  else
    echo "release-start: $cc: no DISPLAY, the windowed start is left out"
  fi
  popd >/dev/null
  rm -rf "$play"
  echo "release-start: $cc: the installed game starts, races and draws"
}

[ $# -gt 0 ] || set -- gcc clang
for compiler in "$@"; do check_compiler "$compiler"; done
