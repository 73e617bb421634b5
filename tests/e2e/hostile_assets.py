#!/usr/bin/env python3
"""Edited packaged files stop the start with a message naming the file, never a crash: nesting
300,000 levels deep in each kind of authored file, names and types of the wrong kind, and
particle counts no emitter could hold. Each case edits one file of a copy of the assets."""
import json
import os
import shutil
import subprocess
import sys
import tempfile

binary, source_assets = sys.argv[1], sys.argv[2]
DEEP = 300_000
deep_array = "[" * DEEP + "]" * DEEP


def deep_children():
    return '{"name": "a", "children": [' * DEEP + '{"name": "a"}' + "]}" * DEEP


def with_member(text, member):
    """The object `text` with `member` ("key": value text) added as its first member."""
    start = text.index("{") + 1
    return text[:start] + member + "," + text[start:]


def edit_json(key, value):
    def edit(text):
        doc = json.loads(text)
        key(doc).update(value)
        return json.dumps(doc)
    return edit


cases = [
    ("prefabs/index.json", lambda t: with_member(t, '"deep": ' + deep_array)),
    ("effects/index.json", lambda t: with_member(t, '"deep": ' + deep_array)),
    ("prefabs/little/enemy.json", lambda t: with_member(t, '"position": ' + deep_array)),
    ("prefabs/little/enemy.json", lambda t: with_member(t, '"children": [' + deep_children() + "]")),
    ("effects/bornEffect.json", lambda t: with_member(t, '"gravity": ' + deep_array)),
    ("Configs/Hero.json", lambda t: with_member(t, '"deep": ' + deep_array)),
    ("Configs/TranslationTable.json", lambda t: with_member(t, '"deep": ' + deep_array)),
    ("prefabs/little/enemy.json", edit_json(lambda d: d["components"][0], {"type": 7})),
    ("prefabs/UI/bloodShow.json", edit_json(lambda d: d["children"][0], {"name": ["hp"]})),
    ("effects/bornEffect.json", edit_json(lambda d: d, {"maxParticles": 2000000000})),
    ("effects/bornEffect.json", edit_json(lambda d: d, {"maxParticles": -2147483649})),
]

work = tempfile.mkdtemp(prefix="ringfire-hostile-")
script = os.path.join(work, "run.rfs")
with open(script, "w") as f:
    f.write("wait 10\n")  # a fresh install reads the design tables after its loading screen
failures = []
for n, (file, edit) in enumerate(cases):
    assets = os.path.join(work, f"assets{n}")
    shutil.copytree(source_assets, assets)
    path = os.path.join(assets, file)
    with open(path, encoding="utf-8") as f:
        text = f.read()
    with open(path, "w", encoding="utf-8") as f:
        f.write(edit(text))
    run = subprocess.run([binary, "--headless", "--data-dir", os.path.join(work, f"data{n}"), "--seed", "1",
                          "--assets", assets, "--script", script], capture_output=True, text=True, timeout=120)
    shutil.rmtree(assets)
    said = run.stderr[-600:]
    if run.returncode != 1 or file not in run.stderr:
        failures.append(f"case {n} ({file}): status {run.returncode}, stderr: {said}")
shutil.rmtree(work, ignore_errors=True)
for failure in failures:
    print(failure)
print(f"{len(cases) - len(failures)} passed, {len(failures)} failed")
sys.exit(1 if failures else 0)
