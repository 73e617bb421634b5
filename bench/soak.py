#!/usr/bin/env python3
"""Soak: the autoplay player plays a long campaign headless from a fresh install.

    bench/soak.py [BINARY] [--battles 60] [--seed 60] [--keep REPORT.jsonl]

Prints the memory the game holds after battle 1, 10 and the last (resident and peak, from the
autoplay report), the pooled objects at each battle's end and the objects alive afterwards,
and the total time. Fails (exit 1) when the memory after the last battle is more than 10 %
above the memory after battle 10, or when the campaign does not finish.
"""

import argparse
import json
import os
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("binary", nargs="?", default=os.path.join(HERE, "..", "build", "default", "ringfire"))
    parser.add_argument("--battles", type=int, default=60)
    parser.add_argument("--seed", type=int, default=60)
    parser.add_argument("--keep", help="also keep the campaign's report here")
    args = parser.parse_args()

    work = tempfile.mkdtemp(prefix="ringfire-soak-")
    report = args.keep or os.path.join(work, "report.jsonl")
    started = time.monotonic()
    run = subprocess.run([args.binary, "--headless", "--autoplay", "--battles", str(args.battles),
                          "--seed", str(args.seed), "--data-dir", os.path.join(work, "data"),
                          "--report", report], capture_output=True, text=True)
    seconds = time.monotonic() - started
    if run.returncode != 0:
        print(f"soak: the campaign stopped with status {run.returncode}: {run.stderr.strip()}")
        return 1
    with open(report, encoding="utf-8") as lines:
        battles = [json.loads(line) for line in lines if line.strip()]
    if len(battles) != args.battles:
        print(f"soak: {len(battles)} report lines for {args.battles} battles")
        return 1

    def row(n):
        b = battles[n - 1]
        return (f"| {n} | {b['memoryKb'] / 1024:.1f} MB | {b['peakMemoryKb'] / 1024:.1f} MB | "
                f"{b['pooled']} | {b['objects']} |")

    marks = sorted({1, min(10, args.battles), args.battles})
    print("| battle | resident | peak | pooled at the end | objects after |")
    print("|---:|---:|---:|---:|---:|")
    for n in marks:
        print(row(n))
    game_minutes = sum(b["duration"] for b in battles) / 60
    print(f"\n{args.battles} battles ({game_minutes:.0f} min of battle) in {seconds:.1f} s")
    tenth = battles[min(10, args.battles) - 1]["memoryKb"]
    last = battles[-1]["memoryKb"]
    growth = (last - tenth) / tenth
    print(f"memory after the last battle against battle 10: {growth * 100:+.1f} %")
    return 0 if growth <= 0.10 else 1


if __name__ == "__main__":
    sys.exit(main())
