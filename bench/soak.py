#!/usr/bin/env python3
"""Soak: the autoplay player plays a long campaign headless from a fresh install.

    bench/soak.py [BINARY] [--battles 60] [--seed 60] [--keep REPORT.jsonl] [--server [COLLECT_SERVER]]

Prints the memory the game holds after battle 1, 10 and the last (resident and peak, from the
autoplay report), the pooled objects at each battle's end and the objects alive afterwards,
the telemetry reports still kept in the settings store and the store's size, and the total
time. Without --server the campaign is offline (every report stays queued, within the queue's
bounds); with it the game reports to a local collection server (tools/collect-server), and the
reports it took and the repeats it dropped are printed too. Fails (exit 1) when the memory
after the last battle is more than 10 % above the memory after battle 10, or when the campaign
does not finish.
"""

import argparse
import contextlib
import json
import os
import sqlite3
import subprocess
import sys
import tempfile
import time
import urllib.request

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_SERVER = os.path.join(HERE, "..", "build", "default", "tools", "collect-server")


@contextlib.contextmanager
def collect_server(binary, work):
    """A collection server on a free loopback port; yields its base URL."""
    port_file = os.path.join(work, "port")
    server = subprocess.Popen([binary, "--port-file", port_file], stdout=subprocess.DEVNULL)
    try:
        for _ in range(500):
            if os.path.exists(port_file) and open(port_file).read().strip():
                break
            time.sleep(0.01)
        yield f"http://127.0.0.1:{int(open(port_file).read())}"
    finally:
        server.kill()
        server.wait()


def fetch(url):
    with urllib.request.urlopen(url, timeout=10) as answer:
        return answer.read().decode()


def kept_reports(store):
    """The telemetry reports still queued in the settings store, and the store's bytes."""
    with contextlib.closing(sqlite3.connect(store)) as db:
        count = db.execute("SELECT count(*) FROM prefs WHERE key LIKE 'telemetryQueue.%'").fetchone()[0]
    size = sum(os.path.getsize(store + suffix) for suffix in ("", "-wal") if os.path.exists(store + suffix))
    return count, size


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("binary", nargs="?", default=os.path.join(HERE, "..", "build", "default", "ringfire"))
    parser.add_argument("--battles", type=int, default=60)
    parser.add_argument("--seed", type=int, default=60)
    parser.add_argument("--keep", help="also keep the campaign's report here")
    parser.add_argument("--server", nargs="?", const=DEFAULT_SERVER,
                        help="report to a local collection server (this binary, default the build's)")
    args = parser.parse_args()

    work = tempfile.mkdtemp(prefix="ringfire-soak-")
    report = args.keep or os.path.join(work, "report.jsonl")
    command = [args.binary, "--headless", "--autoplay", "--battles", str(args.battles), "--seed", str(args.seed),
               "--data-dir", os.path.join(work, "data"), "--report", report]
    with contextlib.ExitStack() as stack:
        server = stack.enter_context(collect_server(args.server, work)) if args.server else None
        if server:
            command += ["--telemetry-url", server + "/collect/log/"]
        started = time.monotonic()
        run = subprocess.run(command, capture_output=True, text=True)
        seconds = time.monotonic() - started
        taken = len(json.loads(fetch(server + "/control/reports"))) if server else 0
        repeats = int(fetch(server + "/control/repeats")) if server else 0
    if run.returncode != 0:
        print(f"soak: the campaign stopped with status {run.returncode}: {run.stderr.strip()}")
        return 1
    with open(report, encoding="utf-8") as lines:
        battles = [json.loads(line) for line in lines if line.strip()]
    if len(battles) != args.battles:
        print(f"soak: {len(battles)} report lines for {args.battles} battles")
        return 1

    def row(n):
        b = battles[n - 1]
        return (f"| {n} | {b['memoryKb'] / 1024:.1f} MB | {b['peakMemoryKb'] / 1024:.1f} MB | "
                f"{b['pooled']} | {b['objects']} |")

    marks = sorted({1, min(10, args.battles), args.battles})
    print("| battle | resident | peak | pooled at the end | objects after |")
    print("|---:|---:|---:|---:|---:|")
    for n in marks:
        print(row(n))
    game_minutes = sum(b["duration"] for b in battles) / 60
    print(f"\n{args.battles} battles ({game_minutes:.0f} min of battle) in {seconds:.1f} s")
    tenth = battles[min(10, args.battles) - 1]["memoryKb"]
    last = battles[-1]["memoryKb"]
    growth = (last - tenth) / tenth
    print(f"memory after the last battle against battle 10: {growth * 100:+.1f} %")
    kept, store_bytes = kept_reports(os.path.join(work, "data", "settings.db"))
    print(f"telemetry reports still kept: {kept}; settings store {store_bytes / 1024:.0f} KB")
    if server:
        print(f"the collection server took {taken} reports and dropped {repeats} repeats")
    return 0 if growth <= 0.10 else 1


if __name__ == "__main__":
    sys.exit(main())
