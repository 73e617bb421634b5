#!/usr/bin/env bash
# Sets up a fresh machine, builds the game and starts it in a window. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target ringfire
exec ./build/default/ringfire --assets "$PWD/assets" "$@"
