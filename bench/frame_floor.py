#!/usr/bin/env python3
"""The battle's own frame cost, apart from the host's: the battle benchmark run several times.

    bench/frame_floor.py [BINARY] [--runs 5] [--filter 'BattleFrame/300|BossStage']

The benchmark plays the same fight to the bit in every process (its state fingerprints match),
so frame k does the same work in every run: what makes frame k slower in one run than in
another is the machine (other guests, interrupts, the clock), not the game. Per run the script
prints the wall p50 and p99 as the benchmark gives them; then, per benchmark, the p50, p99 and
slowest of each frame's fastest time over all runs (the frame's own cost), whether the slowest
frames are the same frames from run to run, and the fixed-work case `BM_HostJitter` (the spread
the host alone puts between p50 and p99 for work of a boss frame's length).
"""

import argparse
import os
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_BINARY = os.path.join(HERE, "..", "build", "default", "bench", "battle_bench")


def percentile(values, q):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(q * len(ordered)))]


def run_once(binary, pattern, log_path):
    """Runs the benchmark once; returns {benchmark: (p50, p99)} from its counters."""
    env = dict(os.environ, RINGFIRE_BATTLE_LOG=log_path)
    env.pop("RINGFIRE_BATTLE_HASH", None)  # fingerprinting slows the frames it measures
    out = subprocess.run([binary, "--benchmark_filter=" + pattern + "|HostJitter"], env=env,
                         capture_output=True, text=True, check=True).stdout
    figures = {}
    for line in out.splitlines():
        name = re.match(r"(BM_\S+?)(/iterations:\d+)?\s", line)
        p50 = re.search(r"\bp50_ms=([0-9.]+)([mu]?)", line)
        p99 = re.search(r"\bp99_ms=([0-9.]+)([mu]?)", line)
        if name and p50 and p99:
            figures[name.group(1)] = (scaled(p50), scaled(p99))
    return figures


def scaled(match):
    return float(match.group(1)) * {"": 1.0, "m": 1e-3, "u": 1e-6}[match.group(2)]


def frames_by_run(log_path):
    """{run name: [wall ms of each frame, in order]} from one process's frame log."""
    frames = {}
    with open(log_path) as log:
        for line in log:
            fields = line.split()
            if len(fields) >= 5:
                frames.setdefault(fields[0], []).append(float(fields[4]))
    return frames


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("binary", nargs="?", default=DEFAULT_BINARY)
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--filter", default="BattleFrame/300|BossStage")
    args = parser.parse_args()
    if args.runs < 2:
        sys.exit("frame_floor: at least two runs are needed to tell the host from the game")

    per_run = []  # [{benchmark: (p50, p99)}]
    logs = []  # [{run name: [frame ms]}]
    with tempfile.TemporaryDirectory() as folder:
        for i in range(args.runs):
            log_path = os.path.join(folder, "frames%d.log" % i)
            per_run.append(run_once(args.binary, args.filter, log_path))
            logs.append(frames_by_run(log_path))
            print("run %d: %s" % (i + 1, "  ".join("%s p50 %.3f p99 %.3f" % (name, *figures)
                                                    for name, figures in per_run[-1].items())))

    for name in logs[0]:
        runs = [log[name] for log in logs if name in log]
        count = min(len(r) for r in runs)
        floor = [min(r[k] for r in runs) for k in range(count)]
        slowest = [set(sorted(range(count), key=lambda k: -r[k])[:max(1, count // 100)]) for r in runs]
        shared = set.intersection(*slowest)
        print("%s, each frame's fastest of %d runs: p50 %.3f  p99 %.3f  slowest %.3f ms; "
              "slowest 1%% of frames shared by all runs: %d of %d"
              % (name, len(runs), percentile(floor, 0.5), percentile(floor, 0.99), max(floor),
                 len(shared), len(slowest[0])))
    jitter = [r["BM_HostJitter"] for r in per_run if "BM_HostJitter" in r]
    if jitter:
        print("host, the same work every frame: p99/p50 %s" %
              " ".join("%.2f" % (p99 / p50) for p50, p99 in jitter))


if __name__ == "__main__":
    main()
