#!/usr/bin/env bash
# Sets up a fresh machine, builds everything and runs every test (unit, end-to-end, benchmarks
# in smoke mode). Pass --asan to build and test under the address and undefined sanitizers
# instead, or --tsan to build and run the threaded parts' tests under the thread sanitizer.
# With CI set in the environment (as .ci/run does) warnings fail the build.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
preset=default
case "${1:-}" in
  --asan) preset=asan ;;
  --tsan) preset=tsan ;;
  "") ;;
  *)
    echo "usage: scripts/test.sh [--asan | --tsan]" >&2
    exit 2
    ;;
esac
configure=()
[ -n "${CI:-}" ] && configure+=(-DRINGFIRE_WERROR=ON)
cmake --preset "$preset" "${configure[@]}" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)"
ctest --preset "$preset"
