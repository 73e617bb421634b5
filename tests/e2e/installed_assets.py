#!/usr/bin/env python3
"""An installed copy of the game plays from the assets installed with it, not from the source
tree it was built from (which is still there when the tests run).

    installed_assets.py CMAKE BUILD_DIR SCRIPT
"""

import os
import subprocess
import sys
import tempfile

cmake, build, script = sys.argv[1:4]

with tempfile.TemporaryDirectory(prefix="ringfire-install-") as work:
    prefix = os.path.join(work, "prefix")
    subprocess.run([cmake, "--install", build, "--prefix", prefix], check=True, stdout=subprocess.DEVNULL)
    binary = os.path.join(prefix, "bin", "ringfire")

    def play(data):
        return subprocess.run([binary, "--headless", "--data-dir", os.path.join(work, data), "--script", script],
                              capture_output=True, text=True, timeout=120)

    whole = play("whole")
    if whole.returncode != 0:
        sys.exit(f"the installed game failed its script ({whole.returncode}):\n{whole.stdout}{whole.stderr}")

    # Take one file out of the installed assets only: the installed game must miss it.
    os.remove(os.path.join(prefix, "share", "ringfire", "assets", "prefabs", "index.json"))
    missing = play("missing")
    said = missing.stdout + missing.stderr
    if "prefabs/index.json: cannot be read" not in said:
        sys.exit(f"the installed game did not read its own assets (exit {missing.returncode}):\n{said}")
print("installed_assets: the installed game reads the assets installed with it")
