#!/usr/bin/env python3
"""A short autoplay campaign from a fresh install, for each skill: the player goes through the
tutorial and three battles, and the report holds one complete line per battle. A skill the
player does not have is refused before anything runs."""

import json
import os
import subprocess
import sys
import tempfile

binary = sys.argv[1]
work = tempfile.mkdtemp(prefix="ringfire-autoplay-")


def campaign(skill):
    report = os.path.join(work, skill + ".jsonl")
    run = subprocess.run([binary, "--headless", "--autoplay", "--skill", skill, "--battles", "3", "--seed", "3",
                          "--data-dir", os.path.join(work, skill), "--report", report],
                         capture_output=True, text=True, timeout=600)
    assert run.returncode == 0, run.stderr
    with open(report, encoding="utf-8") as lines:
        return [json.loads(line) for line in lines]


for skill in ("perfect", "human"):
    battles = campaign(skill)
    assert len(battles) == 3, battles
    for number, battle in enumerate(battles, start=1):
        assert battle["battle"] == number, battle
        assert battle["skill"] == skill, battle
        for key in ("stage", "heroLevel", "partners", "outcome", "duration", "kills", "total", "reward",
                    "gold", "grenades", "heroPrice"):
            assert key in battle, (key, battle)
        assert battle["outcome"] in ("win", "loss"), battle
        assert 0 < battle["duration"] < 600, battle
        assert 0 <= battle["kills"] and battle["total"] > 0, battle
        assert battle["reward"] >= 1, battle
        assert all(p["level"] >= 1 for p in battle["partners"]), battle
    # The first battle is the first stage, after the tutorial; a won stage moves the campaign on.
    assert battles[0]["stage"] == 1, battles[0]
    for before, after in zip(battles, battles[1:]):
        expected = before["stage"] + (1 if before["outcome"] == "win" else 0)
        assert after["stage"] == expected, (before, after)

refused = subprocess.run([binary, "--headless", "--autoplay", "--skill", "expert", "--data-dir",
                          os.path.join(work, "refused")], capture_output=True, text=True, timeout=60)
assert refused.returncode == 2, refused
assert "--skill takes perfect or human" in refused.stderr + refused.stdout, refused
print("1 passed, 0 failed")
