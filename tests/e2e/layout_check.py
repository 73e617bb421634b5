#!/usr/bin/env python3
"""Checks a dump of the game (the script line `dump FILE`): every visible widget (an active
image, text or texture) lies inside the screen, within a pixel of rounding. Prints the
widgets that leave it and exits 1 when there are any.

    layout_check.py DUMP [--tolerance PX]
"""
import json
import sys

GRAPHICS = {"Image", "Text", "RawImage"}


def outside(rect, width, height, tolerance):
    x, y, w, h = rect
    if w <= 0 or h <= 0:
        return False
    return x < -tolerance or y < -tolerance or x + w > width + tolerance or y + h > height + tolerance


def main():
    args = sys.argv[1:]
    if not args:
        print(__doc__)
        return 2
    path, tolerance = args[0], 1.0
    if "--tolerance" in args:
        tolerance = float(args[args.index("--tolerance") + 1])
    dump = json.load(open(path, encoding="utf-8"))
    width, height = dump["canvasSize"]
    bad = []
    for o in dump["objects"]:
        if not o.get("active") or "rect" not in o or not GRAPHICS.intersection(o["components"]):
            continue
        if outside(o["rect"], width, height, tolerance):
            x, y, w, h = o["rect"]
            bad.append(f"  {o['path']}: x {x:.0f}..{x + w:.0f}, y {y:.0f}..{y + h:.0f}")
    scene = dump.get("scene", "")
    if bad:
        print(f"{path}: {len(bad)} widgets leave the {width:.0f}x{height:.0f} screen of {scene}:")
        print("\n".join(bad))
        return 1
    print(f"{path}: every widget of {scene} inside {width:.0f}x{height:.0f}: ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
