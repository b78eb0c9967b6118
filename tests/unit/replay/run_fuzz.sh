#!/usr/bin/env bash
# Builds the replay reader's fuzz target with clang's libFuzzer and runs it for a short while.
set -euo pipefail
src=$1
out=$2
seconds=${3:-20}
mkdir -p "$out/corpus"
printf '[]' >"$out/corpus/empty"
printf '[{"time":0.180000007152557,"frame":11,"pos":{"x":1.5,"y":0.0,"z":-3.25},"angleY":90.0,"status":0}]' \
  >"$out/corpus/one"
clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -I"$src" \
  "$src/tests/unit/replay/ReplayJsonFuzz.cpp" "$src/sim/replay/ReplayJson.cpp" -o "$out/replay_json_fuzz"
"$out/replay_json_fuzz" -max_total_time="$seconds" -max_len=4096 -print_final_stats=1 "$out/corpus"
