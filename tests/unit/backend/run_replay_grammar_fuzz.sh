#!/usr/bin/env bash
# Runs the shared replay grammar's fuzz target (the game's reader and the server's upload check, built by
# CMake) for a short while from a small seed corpus.
set -euo pipefail
fuzzer=$1
out=$2
seconds=${3:-20}
mkdir -p "$out/corpus"
printf '[]' >"$out/corpus/empty"
printf '[{"time":0.180000007152557,"frame":11,"pos":{"x":1.5,"y":0.0,"z":-3.25},"angleY":90.0,"status":0}]' \
  >"$out/corpus/one"
printf '[{"time":1.0,"frame":11,"pos":{"x":0,"y":0,"z":0},"angleY":0,"status":0},{"time":1e301}]' >"$out/corpus/huge"
printf '\xef\xbb\xbf[{"frame":2147483648,"status":1.5,"pos":{"x":1e39},"z":[[[[]]]]}]' >"$out/corpus/hostile"
"$fuzzer" -max_total_time="$seconds" -max_len=4096 -print_final_stats=1 "$out/corpus"
