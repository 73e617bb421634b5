#!/usr/bin/env bash
# Starts the real game binary with its window (no --headless), shows each scene for a number
# of frames and checks every screenshot shows a picture rather than a blank screen.
#
#   desktop_showcase.sh BINARY OUTDIR [SCENE...]
#
# Without a display it uses SDL's offscreen video driver (Mesa gives an OpenGL context without
# X); set RINGFIRE_XVFB=1 to run under xvfb-run instead. Sound goes to SDL's dummy device.
# Scenes default to the start-up scenes; FRAMES (default 60) sets how long each is shown.
# Then each scripted showcase (tests/e2e/showcase/NAME.rfs; SHOWCASES picks some by name, empty
# for none) plays in the window from a fresh save and writes its screenshots into OUTDIR; a
# first line "# args ..." adds command-line options (e.g. "--scene fight1").
set -euo pipefail

binary=${1:?usage: desktop_showcase.sh BINARY OUTDIR [SCENE...]}
out=${2:?usage: desktop_showcase.sh BINARY OUTDIR [SCENE...]}
shift 2
scenes=("$@")
[ ${#scenes[@]} -eq 0 ] && scenes=(beginLogo beginLoading)
frames=${FRAMES:-60}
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

failed=0
for scene in "${scenes[@]}"; do
  shot="$out/$scene.png"
  rm -f "$shot"
  data="$out/data-$scene"
  rm -rf "$data"
  if ! "${run[@]}" "$binary" --data-dir "$data" --assets "$assets" --seed 1 --scene "$scene" \
      --frames "$frames" --screenshot "$shot"; then
    echo "showcase: $scene: the game failed" >&2
    failed=1
    continue
  fi
  python3 "$here/png_check.py" "$shot" || failed=1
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
