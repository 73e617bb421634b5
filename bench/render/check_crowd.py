#!/usr/bin/env python3
"""Proves from the crowd case's two dumps (taken just before and just after its measured
frames) that the crowd was really there: at least 300 live zombies, nearly all of them inside
the screen, and about 300 bullets in the air. Exits 1, saying what was missing, otherwise.

    check_crowd.py BEFORE.json AFTER.json
"""
import json
import sys

LIVE_ZOMBIES = 300
ON_SCREEN_SHARE = 0.9
BULLETS = 250


def crowd(path):
    dump = json.load(open(path, encoding="utf-8"))
    width, height = dump["canvasSize"]
    live = [o for o in dump["objects"] if o["active"] and "EnemyMove" in o["components"]]
    shown = [o for o in live if 0 <= o["canvas"][0] <= width and 0 <= o["canvas"][1] <= height]
    bullets = [o for o in dump["objects"] if o["active"] and o["tag"] == "bulletSon"]
    return dump["scene"], len(live), len(shown), len(bullets)


def main():
    failures = []
    for path in sys.argv[1:3]:
        scene, live, shown, bullets = crowd(path)
        print(f"crowd check {path}: scene {scene}, {live} live zombies, {shown} on screen, {bullets} bullets")
        if scene != "fight1":
            failures.append(f"{path}: the scene is {scene!r}, not the battle")
        if live < LIVE_ZOMBIES:
            failures.append(f"{path}: {live} live zombies, fewer than {LIVE_ZOMBIES}")
        if shown < ON_SCREEN_SHARE * LIVE_ZOMBIES:
            failures.append(f"{path}: only {shown} zombies on screen")
        if bullets < BULLETS:
            failures.append(f"{path}: only {bullets} bullets in the air")
    for failure in failures:
        print("crowd check failed:", failure, file=sys.stderr)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
