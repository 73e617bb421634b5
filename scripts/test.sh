#!/usr/bin/env bash
# Sets up a fresh machine, builds everything and runs every test (unit, end-to-end, benchmarks
# in smoke mode). Pass --asan to build and test under the address and undefined sanitizers instead.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
preset=default
[ "${1:-}" = "--asan" ] && preset=asan
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)"
ctest --preset "$preset"
