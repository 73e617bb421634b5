#!/usr/bin/env python3
"""Counts how many translation units reach a header, from the build's own dependency data.

Run after a build (ninja records each object's includes as it compiles):

    python3 tools/header_reach.py engine/core/World.h nlohmann/json.hpp
    python3 tools/header_reach.py --build build/default --set all --list engine/core/World.h
    python3 tools/header_reach.py --top 15

The counted set is by default the game's translation units: each distinct .cpp under game/ and
content/ (a source compiled into two targets counts once). `--set all` counts every source of
the build (engine, platform, app, tests, benchmarks, tools). A header argument matches any
dependency path ending in it, so `nlohmann/json.hpp` finds the system header. Standard library
only.
"""

import argparse
import collections
import os
import subprocess
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
GAME_FOLDERS = ("game/", "content/")


def read_deps(build_dir):
    """Maps each compiled source (relative to the repository) to the set of files it reads."""
    out = subprocess.run(["ninja", "-C", build_dir, "-t", "deps"], check=True, capture_output=True,
                         text=True).stdout
    deps = {}
    current = None
    for line in out.splitlines():
        if not line.strip():
            current = None
            continue
        if not line.startswith(" "):
            current = []  # an object file's header line; its first dependency is the source
            continue
        # Paths are absolute or relative to the build folder (as ccache with a base folder
        # writes them), and may pass through a layer's staging folder of links.
        path = os.path.realpath(os.path.join(os.path.abspath(build_dir), line.strip()))
        if current is None:
            continue
        if not current:
            source = os.path.relpath(path, ROOT) if path.startswith(ROOT + os.sep) else path
            current.append(source)
            deps.setdefault(source, set())
        deps[current[0]].add(path)
    return deps


def in_set(source, which):
    if not source.endswith(".cpp") or source.startswith(".."):
        return False
    return which == "all" or source.startswith(GAME_FOLDERS)


def matches(path, header):
    return path == header or path.endswith(os.sep + header.lstrip("/"))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("headers", nargs="*", help="header paths (repository-relative or suffixes)")
    parser.add_argument("--build", default=os.path.join(ROOT, "build", "default"))
    parser.add_argument("--set", choices=("game", "all"), default="game",
                        help="game: .cpp files under game/ and content/ (default); all: every source")
    parser.add_argument("--list", action="store_true", help="name the translation units that reach it")
    parser.add_argument("--top", type=int, default=0, help="show the N project headers reaching most units")
    args = parser.parse_args()

    if not os.path.isfile(os.path.join(args.build, "build.ninja")):
        sys.exit(f"no build.ninja in {args.build}: configure and build first")
    deps = {s: d for s, d in read_deps(args.build).items() if in_set(s, args.set)}
    if not deps:
        sys.exit(f"no dependency data for the '{args.set}' set in {args.build}: build first")
    total = len(deps)
    label = "game (game/, content/)" if args.set == "game" else "all"
    print(f"{total} translation units counted ({label})")

    for header in args.headers:
        reaching = sorted(s for s, d in deps.items() if any(matches(p, header) for p in d))
        print(f"{header}: {len(reaching)} of {total} ({100 * len(reaching) / total:.0f} %)")
        if args.list:
            for source in reaching:
                print(f"    {source}")

    if args.top:
        counts = collections.Counter()
        for d in deps.values():
            for p in d:
                if p.startswith(ROOT + os.sep) and not p.endswith(".cpp"):
                    counts[os.path.relpath(p, ROOT)] += 1
        for path, n in counts.most_common(args.top):
            print(f"{n:5d}  {path}")


if __name__ == "__main__":
    main()
