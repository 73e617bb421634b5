#!/usr/bin/env bash
# Renders battles through the real game and renderer at 540x960 and prints frames per second,
# frame-time percentiles and the CPU cores the process used (render threads included).
#
#   bench/render_bench.sh [BUILD_DIR] [CASE...]
#
# Cases (default: typical stress):
#   typical    stage 10 of the shipped tables on "fight1" with a level-12 gunner sweeping the
#              ring: its second and third waves (eight or nine zombies each, two special
#              ones, bullets, hit and death effects, bars), 16 s after 7 s of warm-up; fails
#              if the game-over panel came up
#   stress     "fight1" with a copy of the design tables whose first stage sends 300 zombies
#              in one wave against a gunner firing five bullets every frame (7 s)
#   synthetic  ringfire_render_bench's own scene: arena, gunner, 300 four-part zombies, 300
#              bullets, particle blasts, a model preview and a HUD (600 frames)
#
# The game replays its script at fixed 1/60 s steps with the 60 fps cap lifted, so the figures
# show the renderer's headroom. Besides the wall-time figures each case reports the processor
# time the whole process spent per frame, which moves far less with the machine's load. Runs under SDL's offscreen driver unless RINGFIRE_XVFB=1 picks
# Xvfb; LP_NUM_THREADS (Mesa's software rasteriser threads) is passed through as set. Record
# the figures in bench/README.md with the machine they came from.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build/default}
[ $# -gt 0 ] && shift
cases=("$@")
[ ${#cases[@]} -eq 0 ] && cases=(typical stress)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=dummy
run=()
if [ "${RINGFIRE_XVFB:-0}" = 1 ]; then
  run=(xvfb-run -a -s "-screen 0 1280x1024x24")
else
  export SDL_VIDEODRIVER=offscreen
fi

for case in "${cases[@]}"; do
  if [ "$case" = synthetic ]; then
    bench="$build/ringfire_render_bench"
    [ -x "$bench" ] || { echo "render_bench: build $bench first" >&2; exit 2; }
    "${run[@]}" "$bench" --window 540x960 --frames 600 --enemies 300 --bullets 300 | sed 's/^/synthetic: /'
    continue
  fi
  game="$build/ringfire"
  [ -x "$game" ] || { echo "render_bench: build $game first" >&2; exit 2; }
  read -r skip count < <(python3 "$here/render/battle_scripts.py" "$case" "$work/$case" "$here/../assets")
  RINGFIRE_UNCAPPED=1 RINGFIRE_FRAME_TIMES="$work/$case/frames.txt" "${run[@]}" "$game" --window 540x960 \
    --data-dir "$work/$case/data" --assets "$work/$case/assets" --seed 1 --script "$work/$case/battle.rfs"
  python3 - "$work/$case/frames.txt" "$skip" "$count" "$case" <<'PY'
import sys
rows = [tuple(map(float, line.split())) for line in open(sys.argv[1])]
skip, count, case = int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
rows = rows[skip:skip + count]
wall = sorted(r[0] for r in rows)
def pct(p): return wall[min(len(wall) - 1, int(p * (len(wall) - 1) + 0.5))]
total = sum(r[0] for r in rows)
cpu = sum(r[1] for r in rows)
print(f"{case}: {len(rows)} battle frames  fps {1000 * len(rows) / total:.1f}  frame ms: p50 {pct(0.5):.2f}  "
      f"p95 {pct(0.95):.2f}  p99 {pct(0.99):.2f}  max {wall[-1]:.2f}  CPU cores {cpu / total:.2f}  "
      f"CPU ms/frame {cpu / len(rows):.2f}")
PY
done
