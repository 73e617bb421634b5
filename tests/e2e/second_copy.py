#!/usr/bin/env python3
"""Two copies of the game on one data folder would overwrite each other's progress: the second
refuses to start with a clear message while the first runs, and a first copy that was killed
leaves the folder free."""
import os
import signal
import subprocess
import sys
import tempfile
import time

binary = sys.argv[1]
work = tempfile.mkdtemp(prefix="ringfire-second-")
data = os.path.join(work, "data")
started = os.path.join(work, "started.json")


def script(name, lines):
    path = os.path.join(work, name)
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")
    return path


def command(path):
    return [binary, "--headless", "--data-dir", data, "--seed", "1", "--script", path]


first = subprocess.Popen(command(script("first.rfs", ["frames 1", f"dump {started}", "wait 86400"])),
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
try:
    deadline = time.monotonic() + 60
    while not os.path.exists(started):
        assert first.poll() is None, "the first copy ended early"
        assert time.monotonic() < deadline, "the first copy never started"
        time.sleep(0.05)
    quick = script("second.rfs", ["frames 2"])
    second = subprocess.run(command(quick), capture_output=True, text=True, timeout=60)
    assert second.returncode == 1, second.stdout + second.stderr
    assert "another copy of the game is using the data folder" in second.stderr, second.stderr
    assert first.poll() is None, "the first copy plays on"
finally:
    first.send_signal(signal.SIGKILL)
    first.wait()

third = subprocess.run(command(quick), capture_output=True, text=True, timeout=60)
assert third.returncode == 0, third.stdout + third.stderr
print("1 passed, 0 failed")
