#!/usr/bin/env python3
"""A start on a damaged settings.db: the game starts anyway, the player reads the notice on the
first screen, the damaged file lies beside a fresh store, and the next start is quiet."""
import glob
import os
import subprocess
import sys
import tempfile

binary = sys.argv[1]
work = tempfile.mkdtemp(prefix="ringfire-damaged-")
data = os.path.join(work, "data")
os.makedirs(data)
with open(os.path.join(data, "settings.db"), "w") as f:
    f.write("volume=7\nthis is no database\n")
script = os.path.join(work, "run.rfs")
with open(script, "w") as f:
    f.write("frames 10\n")
    f.write('expect inforShow/showAnim/showText text == "存档损坏，已恢复可读部分"\n')
    f.write("wait 3\n")
    f.write("expect inforShow/showAnim/showText count == 0\n")
run = [binary, "--headless", "--data-dir", data, "--seed", "1", "--script", script]
first = subprocess.run(run, capture_output=True, text=True, timeout=120)
assert first.returncode == 0, first.stdout + first.stderr
assert "damaged" in first.stderr and "moved to" in first.stderr, first.stderr
aside = glob.glob(os.path.join(data, "settings.db.damaged-*"))
assert len(aside) == 1, os.listdir(data)
assert open(aside[0]).read().startswith("volume=7"), "the damaged file is kept as it was"

with open(script, "w") as f:
    f.write("frames 10\nexpect inforShow/showAnim/showText count == 0\n")
second = subprocess.run(run, capture_output=True, text=True, timeout=120)
assert second.returncode == 0, second.stdout + second.stderr
assert len(glob.glob(os.path.join(data, "settings.db.damaged-*"))) == 1
print("1 passed, 0 failed")
