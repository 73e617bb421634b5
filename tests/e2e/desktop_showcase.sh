#!/usr/bin/env bash
# Starts the real game binary with its window (no --headless) on phone shapes from 16:9 to
# 21:9, shows each scene for a number of frames and checks every screenshot shows a picture
# rather than a blank screen; then tours every menu screen (showcase_tour.rfs.in) and checks
# that each one shows a picture and that no widget of it leaves the screen.
#
#   desktop_showcase.sh BINARY OUTDIR [SCENE...]
#
# Without a display it uses SDL's offscreen video driver (Mesa gives an OpenGL context without
# X); set RINGFIRE_XVFB=1 to run under xvfb-run instead. Sound goes to SDL's dummy device.
# Scenes default to the start-up scenes; FRAMES (default 30) sets how long each is shown;
# HEIGHTS (default "1920 2400 2520") the window heights, all 1080 wide; TOUR=0 skips the tour.
# Then each scripted showcase (tests/e2e/showcase/NAME.rfs; SHOWCASES picks some by name, empty
# for none) plays in the window from a fresh save and writes its screenshots into OUTDIR; a
# first line "# args ..." adds command-line options (e.g. "--scene fight1").
set -euo pipefail

binary=${1:?usage: desktop_showcase.sh BINARY OUTDIR [SCENE...]}
out=${2:?usage: desktop_showcase.sh BINARY OUTDIR [SCENE...]}
shift 2
scenes=("$@")
[ ${#scenes[@]} -eq 0 ] && scenes=(beginLogo beginLoading)
frames=${FRAMES:-30}
here=$(cd "$(dirname "$0")" && pwd)
assets=${RINGFIRE_ASSETS:-$here/../../assets}

mkdir -p "$out"
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
run=()
if [ "${RINGFIRE_XVFB:-0}" = 1 ]; then
  run=(xvfb-run -a -s "-screen 0 1280x1024x24")
elif [ -z "${DISPLAY:-}" ]; then
  export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen}
fi

# One window shape: the scenes, then the tour. Returns non-zero when anything failed.
show_height() {
  local height=$1 size=1080x$1 status=0
  local dir="$out/$size"
  mkdir -p "$dir"
  for scene in "${scenes[@]}"; do
    local shot="$dir/$scene.png" data="$dir/data-$scene"
    rm -rf "$shot" "$data"
    # A script runs at fixed 1/60 s frames, so a slow machine shows the same moment.
    printf 'frames %s\nscreenshot %s\n' "$frames" "$shot" > "$dir/$scene.rfs"
    if ! "${run[@]}" "$binary" --window "$size" --data-dir "$data" --assets "$assets" --seed 1 --scene "$scene" \
        --script "$dir/$scene.rfs"; then
      echo "showcase: $scene at $size: the game failed" >&2
      status=1
      continue
    fi
    python3 "$here/png_check.py" "$shot" || status=1
  done
  [ "${TOUR:-1}" = 1 ] || return $status
  local tour="$dir/tour"
  rm -rf "$tour"
  mkdir -p "$tour"
  sed "s|OUT|$tour|g" "$here/showcase_tour.rfs.in" > "$tour/tour.rfs"
  if ! "${run[@]}" "$binary" --window "$size" --data-dir "$tour/data" --assets "$assets" --seed 1 --lang zh \
      --ads available --script "$tour/tour.rfs"; then
    echo "showcase: the menu tour at $size failed" >&2
    return 1
  fi
  for shot in "$tour"/*.png; do
    python3 "$here/png_check.py" "$shot" || status=1
    python3 "$here/layout_check.py" "${shot%.png}.json" || status=1
  done
  return $status
}

# The shapes run side by side; each has its own folders. The software rasteriser starts a
# thread per core for every window, so three windows beside a parallel test run would
# oversubscribe the machine many times over.
export LP_NUM_THREADS=${LP_NUM_THREADS:-2}
pids=()
for height in ${HEIGHTS:-1920 2400 2520}; do
  show_height "$height" &
  pids+=($!)
done
failed=0
for pid in "${pids[@]}"; do
  wait "$pid" || failed=1
done
showcases=${SHOWCASES-$(cd "$here/showcase" && ls *.rfs 2>/dev/null | sed 's/\.rfs$//')}
# The scripts write their screenshots where they run, so they run inside OUTDIR.
binary_abs=$(cd "$(dirname "$binary")" && pwd)/$(basename "$binary")
out_abs=$(cd "$out" && pwd)
assets_abs=$(cd "$assets" && pwd)
for name in $showcases; do
  script="$here/showcase/$name.rfs"
  data="$out_abs/data-$name"
  rm -rf "$data"
  shots=$(sed -n 's/^screenshot \(.*\)$/\1/p' "$script")
  read -r -a args <<<"$(sed -n '1s/^# args //p' "$script")"
  for shot in $shots; do rm -f "$out/$shot"; done
  if ! (cd "$out_abs" && "${run[@]}" "$binary_abs" --data-dir "$data" --assets "$assets_abs" --seed 1 \
      "${args[@]}" --script "$script"); then
    echo "showcase: $name: the script failed" >&2
    failed=1
    continue
  fi
  for shot in $shots; do python3 "$here/png_check.py" "$out/$shot" || failed=1; done
done
exit $failed
