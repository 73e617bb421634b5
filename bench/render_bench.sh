#!/usr/bin/env bash
# Renders the battle-like benchmark scene (arena, gunner, 200 zombies, 300 bullets, particle
# blasts, a model preview and the battle HUD) at 540x960 through the real renderer and prints
# frames per second and frame-time percentiles.
#
#   bench/render_bench.sh [BUILD_DIR] [extra ringfire_render_bench options]
#
# Runs under Xvfb (the CI set-up) unless RINGFIRE_OFFSCREEN=1 picks SDL's offscreen driver.
# The figures are for Mesa's software renderer when no GPU is present; record them in
# bench/README.md with the machine they came from.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build}
[ $# -gt 0 ] && shift
bench="$build/ringfire_render_bench"
[ -x "$bench" ] || { echo "render_bench: build $bench first (cmake --build $build --target ringfire_render_bench)" >&2; exit 2; }
export SDL_AUDIODRIVER=dummy
if [ "${RINGFIRE_OFFSCREEN:-0}" = 1 ]; then
  SDL_VIDEODRIVER=offscreen "$bench" --window 540x960 --frames 600 "$@"
else
  xvfb-run -a -s "-screen 0 1280x1024x24" "$bench" --window 540x960 --frames 600 "$@"
fi
