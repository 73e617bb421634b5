#!/usr/bin/env python3
"""The committed design tables and model descriptions are exactly what their generators write:
a generator changed without regenerating its assets (or an asset edited by hand) fails here.

Each generator runs on a copy of itself in a temporary tree, so the checkout is never written.
"""

import filecmp
import os
import shutil
import subprocess
import sys
import tempfile

REPO = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
GENERATORS = [("gen_tables.py", os.path.join("assets", "Configs")), ("gen_models.py", os.path.join("assets", "models"))]


def differences(generator, folder):
    with tempfile.TemporaryDirectory() as tmp:
        os.makedirs(os.path.join(tmp, "tools"))
        shutil.copy(os.path.join(REPO, "tools", generator), os.path.join(tmp, "tools", generator))
        subprocess.run([sys.executable, os.path.join(tmp, "tools", generator)], check=True, stdout=subprocess.DEVNULL)
        written = os.path.join(tmp, folder)
        faults = []
        for name in sorted(os.listdir(written)):
            committed = os.path.join(REPO, folder, name)
            if not os.path.exists(committed):
                faults.append(f"{folder}/{name}: written by tools/{generator} but not committed")
            elif not filecmp.cmp(os.path.join(written, name), committed, shallow=False):
                faults.append(f"{folder}/{name}: differs from what tools/{generator} writes; run it and commit")
        return faults


def main():
    faults = [f for generator, folder in GENERATORS for f in differences(generator, folder)]
    for fault in faults:
        print(fault)
    if faults:
        return 1
    print("generated assets match their generators")
    return 0


if __name__ == "__main__":
    sys.exit(main())
