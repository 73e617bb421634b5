#!/usr/bin/env python3
"""A start on a store that cannot be written: the game plays a whole battle on a copy in memory,
tells the player once that this session's progress will not be kept, exits 0, and leaves the
file as it was.

The tests run as root in CI, where file modes do not stop writes and no read-only mount can be
made, so the store is made unwritable as a full disk makes it: the game runs under a file-size
limit of 0 bytes (RLIMIT_FSIZE, which binds root too, with SIGXFSZ ignored), so every write that
would grow a file fails. Run by another user, the same battle is also played on a data folder
whose modes forbid writing."""
import hashlib
import os
import resource
import signal
import subprocess
import sys
import tempfile

binary = sys.argv[1]
work = tempfile.mkdtemp(prefix="ringfire-unwritable-")
data = os.path.join(work, "data")
os.makedirs(data)
NOTICE = "存档无法写入，本次进度不会保存"
SHOWN = "inforShow/showAnim/showText"


def script(name, lines):
    path = os.path.join(work, name)
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")
    return path


def run(path, preexec=None):
    done = subprocess.run([binary, "--headless", "--data-dir", data, "--seed", "1", "--script", path],
                          capture_output=True, text=True, timeout=240, preexec_fn=preexec)
    assert done.returncode == 0, done.stdout + done.stderr
    return done


def snapshot():
    found = {}
    for folder, _, files in os.walk(data):
        for name in files:
            path = os.path.join(folder, name)
            with open(path, "rb") as f:
                found[os.path.relpath(path, data)] = hashlib.sha256(f.read()).hexdigest()
    return found


def full_disk():
    signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
    resource.setrlimit(resource.RLIMIT_FSIZE, (0, resource.getrlimit(resource.RLIMIT_FSIZE)[1]))


record = '{\\"newHandTeacherNum\\": 0, \\"goldNum\\": 1000, \\"handboomNum\\": 0, \\"nowLv\\": 2, \\"maxLv\\": 2}'
run(script("setup.rfs", [f'set-pref playGameDatekeepStr text "{record}"', "set-pref signNumString int 7",
                         "frames 5"]))
before = snapshot()

# The notice on the first screen, then a battle lost to the first enemy, its reward collected,
# and the main menu again, where the notice is not shown a second time.
battle = script("battle.rfs", [
    "frames 10",
    f'expect {SHOWN} text == "{NOTICE}"',
    "expect-record goldNum == 1000",
    "wait 3",
    f"expect {SHOWN} count == 0",
    "wait 5",
    "expect-scene beingUI",
    "tap BeginButtonClick",
    "wait 3",
    "expect-scene fight1",
    f"expect {SHOWN} count == 0",
    "wait 30",
    "expect gameOverPanel active == true",
    "tap FirstButtonClick",
    "tap secondButtons0",
    "frames 2",
    "expect-record goldNum > 1000",
    "wait 2",
    "expect-scene beginLoading",
    "wait 3",
    "expect-scene beingUI",
    f"expect {SHOWN} count == 0",
])


def play_unwritable(preexec):
    done = run(battle, preexec)
    assert done.stderr.count("will not be kept") == 1, done.stderr
    assert snapshot() == before, "the store's folder is as it was"


play_unwritable(full_disk)
if os.geteuid() != 0:
    os.chmod(os.path.join(data, "settings.db"), 0o444)
    os.chmod(data, 0o555)
    try:
        play_unwritable(None)
    finally:
        os.chmod(data, 0o755)
        os.chmod(os.path.join(data, "settings.db"), 0o644)

# Writable again: the next start finds the save from before, and no notice.
run(script("after.rfs", ["frames 10", f"expect {SHOWN} count == 0", "expect-record goldNum == 1000",
                         "expect-record nowLv == 2"]))
print("1 passed, 0 failed")
