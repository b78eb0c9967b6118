#!/usr/bin/env bash
# Writes compile_commands.json for tools (clang-tidy, clangd, IDEs): one entry per source file of every
# library, program, test and benchmark, from a configure-only build folder without unity batching (the
# test build's own database lists unity files, so a library source such as game/race/Point.cpp has no
# entry there). Nothing is compiled. The file is linked at the repository root, where tools look.
#   MOWRACE_COMPILE_DB_BUILD   folder (default build/compdb)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${MOWRACE_COMPILE_DB_BUILD:-build/compdb}
CC=${CC:-clang} CXX=${CXX:-clang++} cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_UNITY_BUILD=OFF -DCMAKE_EXPORT_COMPILE_COMMANDS=ON -DMOWRACE_TESTS=ON -DMOWRACE_BENCH=ON >/dev/null
ln -sfn "$build/compile_commands.json" compile_commands.json
python3 - "$build/compile_commands.json" <<'PY'
import json, sys
entries = json.load(open(sys.argv[1]))
unity = [e["file"] for e in entries if "/Unity/" in e["file"]]
if unity:
    sys.exit(f"compile-db: {len(unity)} unity entries, e.g. {unity[0]}")
print(f"compile-db: {len(entries)} entries in {sys.argv[1]} (linked as compile_commands.json)")
PY
