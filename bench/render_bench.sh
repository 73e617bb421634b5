#!/usr/bin/env bash
# Renders battles through the real game and renderer (540x960 unless a case says otherwise) and
# prints frames per second, frame-time percentiles and the CPU cores the process used (render
# threads included).
#
#   bench/render_bench.sh [BUILD_DIR] [CASE[@WxH]...]     e.g. crowd@1080x1920
#
# Cases (default: typical stress):
#   typical    stage 10 of the shipped tables on "fight1" with a level-12 gunner sweeping the
#              ring: its second and third waves (eight or nine zombies each, two special
#              ones, bullets, hit and death effects, bars), 16 s after 7 s of warm-up; fails
#              if the game-over panel came up
#   stress     "fight1" with a copy of the design tables whose first stage sends 300 zombies
#              in one wave against a gunner firing five bullets every frame (7 s)
#   crowd      "fight1" with 300 live zombies on the screen and about 300 bullets in the air
#              (slow zombies held back by the bullets' knock-back, bullets that fly through
#              what they hit), 5 s once the whole crowd is out (36 s); fails unless dumps
#              before and after the measured frames show the crowd and its bullets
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
build=$(cd "${1:-$here/../build/default}" && pwd)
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

for entry in "${cases[@]}"; do
  case=${entry%@*}
  window=540x960
  [ "$case" != "$entry" ] && window=${entry#*@}
  if [ "$case" = synthetic ]; then
    bench="$build/ringfire_render_bench"
    [ -x "$bench" ] || { echo "render_bench: build $bench first" >&2; exit 2; }
    "${run[@]}" "$bench" --window "$window" --frames 600 --enemies 300 --bullets 300 | sed "s/^/$entry: /"
    continue
  fi
  game="$build/ringfire"
  [ -x "$game" ] || { echo "render_bench: build $game first" >&2; exit 2; }
  dir="$work/$entry"
  read -r skip count dumps < <(python3 "$here/render/battle_scripts.py" "$case" "$dir" "$here/../assets")
  (cd "$dir" && RINGFIRE_UNCAPPED=1 RINGFIRE_FRAME_TIMES="$dir/frames.txt" "${run[@]}" "$game" --window "$window" \
    --data-dir "$dir/data" --assets "$dir/assets" --seed 1 --script "$dir/battle.rfs")
  # shellcheck disable=SC2086 # the dumps are two plain paths
  [ -z "${dumps:-}" ] || python3 "$here/render/check_crowd.py" $dumps
  read -r load _ </proc/loadavg
  python3 - "$dir/frames.txt" "$skip" "$count" "$entry" "$load" <<'PY'
import sys
rows = [tuple(map(float, line.split())) for line in open(sys.argv[1])]
skip, count, case, load = int(sys.argv[2]), int(sys.argv[3]), sys.argv[4], sys.argv[5]
rows = rows[skip:skip + count]
wall = sorted(r[0] for r in rows)
def pct(p): return wall[min(len(wall) - 1, int(p * (len(wall) - 1) + 0.5))]
total = sum(r[0] for r in rows)
cpu = sum(r[1] for r in rows)
print(f"{case}: {len(rows)} battle frames  fps {1000 * len(rows) / total:.1f}  frame ms: p50 {pct(0.5):.2f}  "
      f"p95 {pct(0.95):.2f}  p99 {pct(0.99):.2f}  max {wall[-1]:.2f}  CPU cores {cpu / total:.2f}  "
      f"CPU ms/frame {cpu / len(rows):.2f}  (load {load})")
PY
done
