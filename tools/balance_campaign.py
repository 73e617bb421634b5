#!/usr/bin/python3
"""Plays the committed balance campaign and writes its report into docs/balance/.

    tools/balance_campaign.py [BINARY] [--battles N] [--seed N] [--out DIR]

Two seeded autoplay campaigns from a fresh install, played at once: the human profile
(`--skill human`: a quarter second to react, a few degrees of aim error, a thumb's turning
speed, grenades only for a crowd), which the report is about, and the perfect player beside it.
BINARY defaults to build/default/ringfire; the defaults are 60 battles, seed 60 and docs/balance.
The same seed plays the same campaign; only the memory figures change from run to run.
"""

import argparse
import os
import subprocess
import sys
import tempfile

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
REPORT = os.path.join(ROOT, "tools", "balance_report.py")
PROFILES = ("human", "perfect")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("binary", nargs="?", default=os.path.join(ROOT, "build", "default", "ringfire"))
    parser.add_argument("--battles", type=int, default=60)
    parser.add_argument("--seed", type=int, default=60)
    parser.add_argument("--out", default=os.path.join(ROOT, "docs", "balance"))
    args = parser.parse_args()
    if not os.access(args.binary, os.X_OK):
        print(f"balance_campaign: no game binary at {args.binary} (build it first)", file=sys.stderr)
        return 1
    os.makedirs(args.out, exist_ok=True)
    reports = {p: os.path.join(args.out, f"campaign-{p}-seed{args.seed}.jsonl") for p in PROFILES}
    with tempfile.TemporaryDirectory(prefix="ringfire-campaign-") as work:
        runs = {p: subprocess.Popen([args.binary, "--headless", "--autoplay", "--skill", p,
                                     "--battles", str(args.battles), "--seed", str(args.seed),
                                     "--data-dir", os.path.join(work, p), "--report", reports[p]],
                                    stderr=subprocess.PIPE, text=True)
                for p in PROFILES}
        failed = False
        for profile, run in runs.items():
            _, errors = run.communicate()
            if run.returncode != 0:
                print(f"balance_campaign: the {profile} campaign failed ({run.returncode}): {errors.strip()}",
                      file=sys.stderr)
                failed = True
        if failed:
            return 1
    return subprocess.call([sys.executable, REPORT, reports["human"], args.out, "--beside", reports["perfect"]])


if __name__ == "__main__":
    sys.exit(main())
