#!/usr/bin/env bash
# Kills a game a thousand times at random while it buys, sells and levels partners, and counts
# the restarts that find a consistent save. Usage: bench/save_kills.sh [BUILD_DIR] [KILLS]
set -euo pipefail
build="${1:-build/default}"
kills="${2:-1000}"
exec "$build/bench/save_kills" --kills "$kills" --actions 60
