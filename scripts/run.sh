#!/usr/bin/env bash
# Sets up, builds a Release build and starts the game with its embedded servers.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
# The system's default compiler, as the README's Install section builds it (both share build/release).
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DMOWRACE_TESTS=OFF -DMOWRACE_BENCH=OFF
cmake --build build/release --target mowrace
exec build/release/apps/mowrace/mowrace "$@"
