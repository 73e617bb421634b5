#!/usr/bin/env bash
# Times the build: a clean build of everything (game, tests, benchmarks) in a fresh folder, then
# the rebuild after touching a header (engine/core/World.h by default), and prints how many of
# the game's translation units reach that header. The load average is printed around each step:
# on a shared machine the wall times mean little without it.
#
#   bench/build_times.sh [-j JOBS] [--cached] [--header PATH] [--dir FOLDER]
#
# By default ccache is bypassed so the clean build compiles every file; --cached keeps the cache
# (run it twice: the second clean build shows what a warm cache gives). The folder (default
# build/buildtime) is removed first and left behind for tools/header_reach.py.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=8
cached=0
header=engine/core/World.h
dir=build/buildtime
while [ $# -gt 0 ]; do
  case "$1" in
    -j) jobs="$2"; shift 2 ;;
    --cached) cached=1; shift ;;
    --header) header="$2"; shift 2 ;;
    --dir) dir="$2"; shift 2 ;;
    *) echo "usage: bench/build_times.sh [-j JOBS] [--cached] [--header PATH] [--dir FOLDER]" >&2; exit 2 ;;
  esac
done
[ -f "$header" ] || { echo "build_times: no header $header" >&2; exit 2; }
[ "$cached" = 1 ] || export CCACHE_DISABLE=1

load() { cut -d' ' -f1-3 /proc/loadavg; }
# Runs the build, printing wall and CPU seconds and the number of build steps it ran.
timed_build() {
  local label="$1" log
  log=$(mktemp)
  echo "$label: load before $(load)"
  local start end
  start=$(date +%s.%N)
  /usr/bin/time -f "%U %S" -o "$log.time" ninja -C "$dir" -j "$jobs" >"$log" 2>&1 || { tail -20 "$log"; exit 1; }
  end=$(date +%s.%N)
  local steps
  steps=$(grep -c '^\[' "$log" || true)
  read -r user sys <"$log.time"
  awk -v l="$label" -v s="$start" -v e="$end" -v u="$user" -v y="$sys" -v n="$steps" -v a="$(load)" \
    'BEGIN { printf "%s: %.1f s wall, %.0f s CPU, %s steps, load after %s\n", l, e - s, u + y, n, a }'
  rm -f "$log" "$log.time"
}

rm -rf "$dir"
cmake --preset default -B "$dir" >/dev/null
echo "jobs: $jobs, ccache: $([ "$cached" = 1 ] && echo used || echo bypassed), linker: $(grep -q 'fuse-ld=lld' "$dir/build.ninja" && echo lld || echo default)"
timed_build "clean build"
touch "$header"
timed_build "touch $header"
python3 tools/header_reach.py --build "$dir" "$header"
