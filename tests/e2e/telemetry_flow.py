#!/usr/bin/env python3
"""A fresh install started headless against the local collection server, and started again
until a login has arrived: the device sign-up arrives first, with every form field filled.
Headless frames outrun the network, so a run may end while a report is still out; the report
is kept and the next start sends it (at least once: an answer lost with the run means it is
sent again, and the server, knowing its id, stores it once)."""
import json
import os
import subprocess
import sys
import tempfile
import time
import urllib.request

binary, server_binary = sys.argv[1], sys.argv[2]
work = tempfile.mkdtemp(prefix="ringfire-telemetry-")
port_file = os.path.join(work, "port")
server = subprocess.Popen([server_binary, "--port-file", port_file], stdout=subprocess.DEVNULL)
try:
    for _ in range(200):
        if os.path.exists(port_file) and open(port_file).read().strip():
            break
        time.sleep(0.02)
    port = int(open(port_file).read())
    script = os.path.join(work, "run.rfs")
    with open(script, "w") as f:
        # Headless frames run far faster than the network answers; a long stretch of game
        # time gives the two posts room to complete.
        f.write("wait 300\n")
    for run in range(8):
        subprocess.run([binary, "--headless", "--data-dir", os.path.join(work, "data"), "--seed", "1",
                        "--telemetry-url", f"http://127.0.0.1:{port}/collect/log/", "--script", script],
                       check=True, timeout=120)
        with urllib.request.urlopen(f"http://127.0.0.1:{port}/control/reports", timeout=10) as r:
            reports = json.load(r)
        if any(r["path"] == "game/loginAdd" for r in reports):
            break
finally:
    server.kill()
    server.wait()

paths = [r["path"] for r in reports]
assert "game/signAdd" in paths and "game/loginAdd" in paths, paths
assert paths.index("game/signAdd") < paths.index("game/loginAdd"), paths
# Nobody plays the tutorial here, so it opens again and again, each time reporting its screen.
screens = {r["form"].get("interface_id") for r in reports if r["path"] == "game/interfaceAdd"}
assert screens <= {"TeacherUI"}, screens
assert set(paths) - {"game/interfaceAdd"} == {"game/signAdd", "game/loginAdd"}, paths
sign = reports[paths.index("game/signAdd")]["form"]
login = reports[paths.index("game/loginAdd")]["form"]
# The kind's own fields, then the report's id, which the server keeps once however often it came.
assert list(sign) == ["game_id", "code", "brand", "model", "memory", "storage", "system", "system_version",
                      "sign_time", "country", "report_id"], list(sign)
assert list(login) == ["game_id", "device_code", "login_time", "country", "report_id"], list(login)
ids = [r["form"]["report_id"] for r in reports]
assert len(set(ids)) == len(ids), ids
for form in (sign, login):
    empty = [k for k, v in form.items() if not v]
    assert not empty, f"empty fields {empty} in {form}"
assert sign["code"] == login["device_code"]
print("1 passed, 0 failed")
