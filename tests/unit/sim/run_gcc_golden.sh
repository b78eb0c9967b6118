#!/usr/bin/env bash
# Builds the simulation's tests with GCC (the suite builds them with clang) and runs them: the golden
# states of SimDeterminismTest must come out the same, bit for bit, from either compiler.
# Usage: tests/unit/sim/run_gcc_golden.sh [build dir, default build/gcc-sim]
set -euo pipefail
src="$(cd "$(dirname "$0")/../../.." && pwd)"
out="${1:-$src/build/gcc-sim}"
CC=gcc CXX=g++ cmake -S "$src" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMOWRACE_BENCH=OFF \
  -DMOWRACE_SKIP= -DCMAKE_CXX_COMPILER_LAUNCHER=ccache >/dev/null
cmake --build "$out" -j 4 --target sim_tests
MOWRACE_ASSETS="$src/assets" "$out/tests/unit/sim/sim_tests"
