#!/usr/bin/env bash
# Leaves the real game on its main menu (a returning player: tutorial done, sign-in taken) in
# a 540x960 window and reports what the idle menu costs: frames per second, frame-time
# percentiles and the CPU cores the whole process uses (render threads included).
#
#   bench/idle_menu_bench.sh [BUILD_DIR] [SECONDS] [TAB]
#
# TAB picks the bar tab left open: 2 the fight tab (the default, what the menu opens on), 0 the
# partner screen, 1 the merge board with its model tiles, 3 the stage map, 4 the shop.
#
# The first 8 s (start-up scenes, the menu settling) are left out. Runs under SDL's offscreen
# driver unless RINGFIRE_XVFB=1 picks Xvfb; LP_NUM_THREADS (Mesa's software rasteriser
# threads) is passed through as set. The machine's load average before and after the run is
# printed with the figures: other work on the machine takes cores the rasteriser wanted, so
# compare runs made back to back. Record the figures in bench/README.md with the machine.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build/default}
seconds=${2:-20}
tab=${3:-2}
game="$build/ringfire"
[ -x "$game" ] || { echo "idle_menu_bench: build $game first" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
settle=8
cat >"$work/menu.rfs" <<SCRIPT
set-pref playGameDatekeepStr text "{\"newHandTeacherNum\": 0, \"goldNum\": 12345, \"handboomNum\": 3, \"maxHeroLv\": 4, \"maxLv\": 2}"
set-pref signNumString int 7
wait $((settle - 1))
expect-scene beingUI
tap clickButtons$tab
wait 1
wait $seconds
SCRIPT
export SDL_AUDIODRIVER=dummy RINGFIRE_FRAME_TIMES="$work/frames.txt"
run=()
if [ "${RINGFIRE_XVFB:-0}" = 1 ]; then
  run=(xvfb-run -a -s "-screen 0 1280x1024x24")
else
  export SDL_VIDEODRIVER=offscreen
fi
read -r load_before _ </proc/loadavg
"${run[@]}" "$game" --window 540x960 --data-dir "$work/data" --assets "$here/../assets" --seed 1 \
  --script "$work/menu.rfs"
read -r load_after _ </proc/loadavg
python3 - "$work/frames.txt" $((settle * 60)) "$load_before" "$load_after" <<'PY'
import sys
rows = [tuple(map(float, line.split())) for line in open(sys.argv[1])]
rows = rows[int(sys.argv[2]):]
wall = sorted(r[0] for r in rows)
def pct(p): return wall[min(len(wall) - 1, int(p * (len(wall) - 1) + 0.5))]
total = sum(r[0] for r in rows)
cpu = sum(r[1] for r in rows)
print(f"main menu 540x960: {len(rows)} frames  fps {1000 * len(rows) / total:.1f}  "
      f"frame ms: p50 {pct(0.5):.2f}  p95 {pct(0.95):.2f}  p99 {pct(0.99):.2f}  max {wall[-1]:.2f}  "
      f"CPU cores {cpu / total:.2f}  (load {sys.argv[3]} -> {sys.argv[4]})")
PY
