#!/usr/bin/env bash
# Runs the replay reader's fuzz target (built by CMake) for a short while from a small seed corpus.
set -euo pipefail
fuzzer=$1
out=$2
seconds=${3:-20}
mkdir -p "$out/corpus"
printf '[]' >"$out/corpus/empty"
printf '[{"time":0.180000007152557,"frame":11,"pos":{"x":1.5,"y":0.0,"z":-3.25},"angleY":90.0,"status":0}]' \
  >"$out/corpus/one"
"$fuzzer" -max_total_time="$seconds" -max_len=4096 -print_final_stats=1 "$out/corpus"
