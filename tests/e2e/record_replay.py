#!/usr/bin/env python3
"""Recorded runs replay: a run driven in the window while --record writes it replays headless to
the same store and scene tree; a crash leaves a report whose script crashes the same way; F12
and the settings panel's button write a report (script, screenshot, log) and say where; the
autoplay's battles replay from the scripts its report names.

usage: record_replay.py RINGFIRE CASE   (CASE: window, crash, keys, autoplay)"""
import glob
import json
import os
import subprocess
import sys
import tempfile

binary, case = sys.argv[1], sys.argv[2]
here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "recording")
work = tempfile.mkdtemp(prefix="ringfire-record-")
# The window runs offscreen, as fast as it can; its frames still follow the script's 1/60 s.
# The GL drivers SDL loads keep allocations until exit: not ours, so the leak check is off there.
asan = ":".join(filter(None, [os.environ.get("ASAN_OPTIONS"), "detect_leaks=0"]))
window_env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy", RINGFIRE_UNCAPPED="1",
                  ASAN_OPTIONS=asan)
# Network answers are not part of a recording: both runs talk to the same closed port.
telemetry = ["--telemetry-url", "http://127.0.0.1:9/collect/log/"]


def folder(name):
    path = os.path.join(work, name)
    os.makedirs(path)
    return path


def with_dump(script_path, dump, name):
    path = os.path.join(work, name)
    with open(script_path, encoding="utf-8") as f, open(path, "w", encoding="utf-8") as out:
        out.write(f.read() + "dump %s\n" % dump)
    return path


def run(args, env=None, expect=0):
    done = subprocess.run([binary] + args, capture_output=True, text=True, timeout=600, env=env)
    if expect is not None:
        assert done.returncode == expect, "exit %d, wanted %d\n%s%s" % (done.returncode, expect, done.stdout,
                                                                       done.stderr)
    return done


def window_run_replays_headless():
    played, replayed = os.path.join(work, "window.json"), os.path.join(work, "headless.json")
    record = os.path.join(work, "tour-recorded.rfs")
    run(["--data-dir", folder("window"), "--script", with_dump(os.path.join(here, "tour.rfs"), played, "a.rfs"),
         "--record", record] + telemetry, env=window_env)
    text = open(record, encoding="utf-8").read()
    assert text.startswith("# Ringfire") and "\nlaunch --seed " in text and "\nat " in text, text[:400]
    run(["--headless", "--data-dir", folder("headless"), "--script", with_dump(record, replayed, "b.rfs")] + telemetry)
    a, b = json.load(open(played)), json.load(open(replayed))
    assert a["scene"] == "beingUI" and a["sharedFields"]["endState"] == 2, "the tour won its battle"
    for part in ("frame", "sharedFields", "saveRecord", "prefs", "objects"):
        assert a[part] == b[part], "%s differs between the window run and its replay" % part
    assert a == b


def crash_leaves_a_replayable_report():
    env = dict(window_env, RINGFIRE_FAULT="merge:3")
    data = folder("crashed")
    crashed = run(["--data-dir", data, "--script", os.path.join(here, "three_merges.rfs")], env=env, expect=None)
    assert crashed.returncode == -6, "the planted fault aborts: %d\n%s" % (crashed.returncode, crashed.stderr)
    reports = glob.glob(os.path.join(data, "reports", "report-*.rfs"))
    assert len(reports) == 1, os.listdir(os.path.join(data, "reports"))
    assert "report: " + reports[0] in crashed.stderr, crashed.stderr
    assert "planted fault: merge 3" in open(reports[0][:-4] + ".log").read()
    again = run(["--headless", "--data-dir", folder("replayed"), "--script", reports[0]],
                env=dict(os.environ, RINGFIRE_FAULT="merge:3"), expect=None)
    assert again.returncode == -6 and "planted fault: merge 3" in again.stderr, again.stderr
    # Without the fault the same report plays through.
    run(["--headless", "--data-dir", folder("unfaulted"), "--script", reports[0]])


def keys_and_button_write_reports():
    data = folder("asked")
    script = os.path.join(work, "ask.rfs")
    with open(script, "w", encoding="utf-8") as f:
        f.write('set-pref playGameDatekeepStr text "{\\"newHandTeacherNum\\": 0}"\n'
                "set-pref signNumString int 7\nwait 8\n"
                "key f12\nwait 0.2\n"
                'expect inforShow/showAnim/showText text contains "问题报告已保存："\n'
                "wait 3\ntap SetPanelClick\nwait 0.5\ntap BugReportButtonClick\nwait 0.2\n"
                'expect inforShow/showAnim/showText text contains "reports/report-"\n')
    run(["--data-dir", data, "--script", script, "--log"], env=window_env)
    scripts = sorted(glob.glob(os.path.join(data, "reports", "report-*.rfs")))
    assert len(scripts) == 2, os.listdir(os.path.join(data, "reports"))
    for report in scripts:
        base = report[:-4]
        assert os.path.getsize(base + ".png") > 1000, "a screenshot beside the script"
        assert os.path.exists(base + ".log")
        assert "key-down f12" not in open(report).read(), "asking for a report is not play"
        run(["--headless", "--data-dir", folder("replay-" + os.path.basename(base)), "--script", report])


def autoplay_battles_replay():
    data = folder("autoplay")
    report = os.path.join(work, "report.jsonl")
    run(["--headless", "--autoplay", "--battles", "2", "--seed", "3", "--data-dir", data, "--report", report,
         "--record", os.path.join(work, "campaign.rfs")])
    rows = [json.loads(line) for line in open(report)]
    assert [row["replay"] for row in rows] == [os.path.join(work, "campaign-battle-%d.rfs" % n) for n in (1, 2)]
    for row in rows:
        dump = os.path.join(work, "battle-%d.json" % row["battle"])
        run(["--headless", "--data-dir", folder("battle-%d" % row["battle"]), "--script",
             with_dump(row["replay"], dump, "battle-%d.rfs" % row["battle"])])
        state = json.load(open(dump))
        assert state["sharedFields"]["deadEnemyNum"] == row["kills"], (state["sharedFields"], row)
        assert state["sharedFields"]["endState"] == (2 if row["outcome"] == "win" else 1), row
        assert state["saveRecord"]["maxLv"] == row["stage"] - (0 if row["outcome"] == "win" else 1) or \
            row["outcome"] != "win", (state["saveRecord"], row)


cases = {"window": window_run_replays_headless, "crash": crash_leaves_a_replayable_report,
         "keys": keys_and_button_write_reports, "autoplay": autoplay_battles_replay}
cases[case]()
print("1 passed, 0 failed")
