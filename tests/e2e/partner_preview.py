#!/usr/bin/env python3
"""The partner screen's 3D preview through the real renderer: the game runs in its window
(offscreen GL without a display), opens the partner screen, leaves it for the fight tab and for
the board and comes back each time, and every screenshot must show the partner's model in the
preview, at 16:9 and 20:9.

    partner_preview.py BINARY ASSETS OUTDIR

The preview counts as showing a model when enough of the middle of its picture is in clear
colour: the empty stage behind it is a grey glow, the partner's body is not.
"""
import json
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from png_check import read_png  # noqa: E402

MIN_COLOURED = 0.05  # an empty stage has about 1 %, a partner about 12 %

SCRIPT = """set-pref playGameDatekeepStr text "{{\\"newHandTeacherNum\\": 0, \\"goldNum\\": 5000}}"
set-pref signNumString int 7
wait 1
tap clickButtons0
wait 1
screenshot {out}/first.png
dump {out}/first.json
tap clickButtons2
wait 1
tap clickButtons0
wait 1
screenshot {out}/after_fight.png
tap clickButtons1
wait 1
tap clickButtons0
wait 1
screenshot {out}/after_board.png
"""


def preview_rect(dump_path):
    with open(dump_path, encoding="utf-8") as f:
        dump = json.load(f)
    for node in dump["objects"]:
        if node["name"] == "friendModelImage" and node["active"]:
            return node["rect"], dump["canvasSize"]
    raise SystemExit(f"{dump_path}: no active friendModelImage")


def coloured_share(png_path, rect, canvas):
    """Share of the preview's middle (where the model stands) in clear colour."""
    width, height, channels, rows = read_png(png_path)
    scale = width / canvas[0]
    x, y, w, h = rect
    left, right = int((x + 0.3 * w) * scale), int((x + 0.7 * w) * scale)
    # Canvas y grows upwards, picture rows downwards.
    top, bottom = int(height - (y + 0.6 * h) * scale), int(height - (y + 0.15 * h) * scale)
    coloured = total = 0
    for row in rows[top:bottom:2]:
        for px in range(left, right, 2):
            r, g, b = row[px * channels:px * channels + 3]
            total += 1
            coloured += max(r, g, b) - min(r, g, b) > 70
    return coloured / max(total, 1)


def main():
    if len(sys.argv) != 4:
        print(__doc__)
        return 2
    binary, assets, out_root = sys.argv[1:]
    env = dict(os.environ, SDL_AUDIODRIVER=os.environ.get("SDL_AUDIODRIVER", "dummy"))
    if not env.get("DISPLAY"):
        env.setdefault("SDL_VIDEODRIVER", "offscreen")
    env.setdefault("LP_NUM_THREADS", "2")
    failed = False
    for height in (1920, 2400):
        out = os.path.join(os.path.abspath(out_root), f"1080x{height}")
        os.makedirs(out, exist_ok=True)
        script = os.path.join(out, "preview.rfs")
        with open(script, "w", encoding="utf-8") as f:
            f.write(SCRIPT.format(out=out))
        run = subprocess.run([binary, "--window", f"1080x{height}", "--data-dir", os.path.join(out, "data"),
                              "--assets", assets, "--seed", "1", "--lang", "en", "--scene", "beingUI",
                              "--script", script],
                             env=env, capture_output=True, text=True, timeout=240)
        if run.returncode != 0:
            print(f"1080x{height}: the game failed ({run.returncode}): {run.stdout}{run.stderr}")
            failed = True
            continue
        rect, canvas = preview_rect(os.path.join(out, "first.json"))
        for shot in ("first", "after_fight", "after_board"):
            share = coloured_share(os.path.join(out, shot + ".png"), rect, canvas)
            ok = share >= MIN_COLOURED
            failed |= not ok
            print(f"1080x{height} {shot}: {share:.1%} of the preview in colour: {'ok' if ok else 'BLANK'}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
