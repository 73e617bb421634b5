#!/usr/bin/env python3
"""Runs clang-tidy with the repository's .clang-tidy on the C++ sources a change touches.

    scripts/tidy_check.py [--build DIR] [-j N] BASE   the sources changed since BASE (BASE...HEAD)
    scripts/tidy_check.py [--build DIR] [-j N]        every source the build compiles

The build folder (default build/default) must be configured: its compile_commands.json gives
each source its flags. A layer's sources compile through its staging folder, so each entry is
matched to the source file it links to; a source compiled twice (a fuzz target's copy) is
checked once, with its layer's flags. A changed header is checked through the sources that the
build compiles beside it (World.h through World.cpp), and through its own diagnostics in every
checked source.

Exit status: 0 when every checked file is clean, 1 when clang-tidy reports something (listed
with the check's name), 2 for a bad argument, a missing clang-tidy or an unconfigured build.
"""

import argparse
import concurrent.futures
import json
import os
import shutil
import subprocess
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
FOLDERS = ("engine/", "game/", "content/", "platform/", "app/", "tests/", "bench/", "tools/")
SOURCE = (".cpp", ".cc", ".cxx")
HEADER = (".h", ".hpp", ".hh", ".inl", ".ipp", ".inc")


def fail(message):
    print(f"tidy_check: {message}", file=sys.stderr)
    sys.exit(2)


def compiled_sources(build):
    """Maps each project source (relative to the root) to the compile database entry to use."""
    database = os.path.join(build, "compile_commands.json")
    if not os.path.isfile(database):
        fail(f"{database} is missing; configure first (cmake --preset default)")
    chosen = {}
    with open(database, encoding="utf-8") as f:
        for entry in json.load(f):
            path = os.path.realpath(os.path.join(entry["directory"], entry["file"]))
            if not path.startswith(ROOT + os.sep):
                continue  # generated code (the GL loader)
            source = os.path.relpath(path, ROOT)
            command = entry.get("command", " ".join(entry.get("arguments", [])))
            fuzzing = "-fsanitize=fuzzer" in command
            if source not in chosen or (chosen[source][1] and not fuzzing):
                chosen[source] = (entry, fuzzing)
    return {source: entry for source, (entry, _) in chosen.items()}


def changed_files(base):
    if subprocess.run(["git", "rev-parse", "--verify", "--quiet", f"{base}^{{commit}}"], cwd=ROOT,
                      stdout=subprocess.DEVNULL).returncode != 0:
        fail(f"'{base}' is not a commit")
    listed = subprocess.run(["git", "diff", "--name-only", "--diff-filter=d", f"{base}...HEAD"], cwd=ROOT,
                            check=True, capture_output=True, text=True).stdout
    return [f for f in listed.splitlines() if f.startswith(FOLDERS)]


def to_check(compiled, changed):
    """The compiled sources a list of changed files asks for; None checks everything."""
    if changed is None:
        return sorted(compiled)
    wanted = set()
    for path in changed:
        stem, suffix = os.path.splitext(path)
        if suffix in SOURCE and path in compiled:
            wanted.add(path)
        elif suffix in HEADER:
            wanted.update(s for s in compiled if os.path.splitext(s)[0] == stem)
    return sorted(wanted)


def tidy(clang_tidy, build, entry):
    done = subprocess.run([clang_tidy, "--quiet", "-p", build, entry["file"]], cwd=ROOT, capture_output=True,
                          text=True)
    # clang-tidy prints "N warnings generated." on stderr even when every one is filtered out.
    return done.returncode, done.stdout.strip()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("base", nargs="?")
    parser.add_argument("--build", default=os.path.join(ROOT, "build", "default"))
    parser.add_argument("-j", type=int, default=os.cpu_count() or 1)
    args = parser.parse_args()
    clang_tidy = os.environ.get("CLANG_TIDY", "clang-tidy-14")
    if not shutil.which(clang_tidy):
        fail(f"{clang_tidy} not found; run scripts/setup.sh")
    build = os.path.abspath(args.build)
    compiled = compiled_sources(build)
    sources = to_check(compiled, changed_files(args.base) if args.base else None)
    if not sources:
        print("tidy_check: no compiled C++ sources to check")
        return 0
    dirty = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.j)) as pool:
        results = pool.map(lambda s: (s, tidy(clang_tidy, build, compiled[s])), sources)
        for source, (status, report) in results:
            if status != 0 or report:
                dirty.append(source)
                print(report or f"{source}: clang-tidy failed (exit {status})")
    if dirty:
        print(f"tidy_check: {len(dirty)} of {len(sources)} sources have findings (checks in .clang-tidy)",
              file=sys.stderr)
        return 1
    print(f"tidy_check: {len(sources)} sources clean")
    return 0


if __name__ == "__main__":
    sys.exit(main())
