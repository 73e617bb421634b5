#!/usr/bin/env python3
"""Checks every #include of the program's sources against the arrows between its layers.

    tools/check_layers.py [SOURCE_ROOT]

Exit status 0 when every include points the way the layers allow, 1 when some do not (each is
listed as FILE:LINE with the rule it breaks), 2 when SOURCE_ROOT is not a source tree.

The layers and what each may include (dependencies point downwards only):

    app        engine, game, content, platform, app   the program ties everything together
    content    engine, game, content                  authored scenes and templates for the game
    game       engine, game                           the game, knowing nothing of its content
    platform   engine, platform                       operating-system code behind engine interfaces
    engine     engine                                 no game knowledge

Inside the game, one folder per subsystem, with the same rule of downward arrows:

    core, data        the floor every subsystem stands on: the bus, singletons, scene flow, Sys,
                      the design tables and the save record. They use each other and nothing else
                      of the game; in particular the save record never reaches the services.
    services          telemetry, device facts, advertising: core, data and services
    board, battle, ui the screens and actors: core, data, services and their own folder; they
                      talk to each other through the bus and the shared fields, never directly

engine, game and content include no platform header (a window system, GL, the curl client, the
operating system's own calls): what they need of the platform goes through an engine interface
whose implementation lives under platform/. The POSIX basics every target has (unistd.h) are
allowed.

Includes are written from the source root ("engine/core/World.h"); a quoted include that is
not is read relative to the including file, as the compiler does. The build's staging include
folders (cmake/Layers.cmake) refuse most upward includes already; this check also covers headers
no source file of their layer includes and the rules inside the game, which is one library.
"""

import os
import re
import sys
from pathlib import Path

LAYERS = {
    "engine": {"engine"},
    "platform": {"engine", "platform"},
    "game": {"engine", "game"},
    "content": {"engine", "game", "content"},
    "app": {"engine", "game", "content", "platform", "app"},
}

GAME_FLOOR = {"core", "data"}
GAME_SUBSYSTEMS = {
    "core": GAME_FLOOR,
    "data": GAME_FLOOR,
    "services": GAME_FLOOR | {"services"},
    "board": GAME_FLOOR | {"services", "board"},
    "battle": GAME_FLOOR | {"services", "battle"},
    "ui": GAME_FLOOR | {"services", "ui"},
}

# Layers that must stay free of platform code.
PLATFORM_FREE = {"engine", "game", "content"}
PLATFORM_HEADER = re.compile(
    r"^(SDL[^/]*(/|\.h$)|GL/|GLES\d*/|EGL/|KHR/|glad/|curl/|android/|jni\.h$|X11/|wayland|"
    r"windows\.h$|sys/|ifaddrs\.h$|net/|netinet/|arpa/|linux/|dlfcn\.h$)"
)

SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".cc", ".inl"}
INCLUDE_LINE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def project_path(root, including, quote, written):
    """The root-relative path an include names, or None for a header from outside the project."""
    first = written.split("/", 1)[0]
    if first in LAYERS:
        return os.path.normpath(written)
    if quote == '"':
        beside = (root / including).parent / written
        if beside.is_file():
            return os.path.relpath(os.path.normpath(beside), root)
    return None


def game_subsystem(path):
    parts = Path(path).parts
    return parts[1] if len(parts) > 2 else None


def check_include(source, layer, quote, written, target):
    """The rule this include breaks, or None."""
    if layer in PLATFORM_FREE and target is None and PLATFORM_HEADER.match(written):
        return (
            f"{layer} includes the platform header <{written}>; reach the platform through an "
            f"engine interface implemented under platform/"
        )
    if target is None:
        return None
    reached = Path(target).parts[0]
    if reached not in LAYERS[layer]:
        allowed = ", ".join(sorted(LAYERS[layer]))
        return f"{layer} may include only {allowed}, not {target}"
    if layer == "game" and reached == "game":
        mine, theirs = game_subsystem(source), game_subsystem(target)
        if theirs is not None and theirs not in GAME_SUBSYSTEMS.get(mine, set()):
            allowed = ", ".join(f"game/{s}" for s in sorted(GAME_SUBSYSTEMS[mine]))
            return f"game/{mine} may include only {allowed} of the game, not {target}"
    return None


def check_file(root, source):
    """Every broken rule of one source file, as (line number, message)."""
    layer = Path(source).parts[0]
    problems = []
    if layer == "game":
        mine = game_subsystem(source)
        if mine is None:
            return [(1, "game sources belong in a subsystem folder (game/core, game/board, ...)")]
        if mine not in GAME_SUBSYSTEMS:
            return [(1, f"game/{mine} has no rule yet: add its arrows to tools/check_layers.py")]
    text = (root / source).read_text(encoding="utf-8", errors="replace")
    for number, line in enumerate(text.splitlines(), 1):
        match = INCLUDE_LINE.match(line)
        if not match:
            continue
        quote, written = match.groups()
        target = project_path(root, source, quote, written)
        problem = check_include(source, layer, quote, written, target)
        if problem:
            problems.append((number, problem))
    return problems


def sources(root):
    for layer in LAYERS:
        folder = root / layer
        if not folder.is_dir():
            continue
        for dirpath, _, files in os.walk(folder):  # links are not followed
            for name in sorted(files):
                if Path(name).suffix in SOURCE_SUFFIXES:
                    yield os.path.relpath(os.path.join(dirpath, name), root)


def main(argv):
    root = Path(argv[1] if len(argv) > 1 else Path(__file__).resolve().parent.parent)
    if not (root / "engine").is_dir():
        print(f"check_layers: {root} is not a source tree (no engine/ folder)", file=sys.stderr)
        return 2
    broken = 0
    checked = 0
    for source in sorted(sources(root)):
        checked += 1
        for number, problem in check_file(root, source):
            print(f"{source}:{number}: {problem}")
            broken += 1
    if broken:
        print(f"check_layers: {broken} include(s) break the layers' arrows", file=sys.stderr)
        return 1
    print(f"check_layers: {checked} files follow the layers' arrows")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
