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

Headers from outside the project are allowed by name, per layer (SYSTEM_HEADERS): every layer
has the C and C++ standard libraries; beyond them each names the libraries it links. Everything
else a layer needs of the platform (a window, GL, sound, the network, images, the settings
database) goes through an engine interface implemented under platform/.

Every file below a layer folder is read, whatever its suffix (.inc, .ipp, ...), except the data
files listed in NOT_SOURCE. Directives are read as the compiler reads them: lines joined at a
trailing backslash, comments (even ones spanning lines) taken out, `%:` for `#`, and `#import`
and `#include_next` beside `#include`. An include whose path is not written out (a macro) is
refused, since no check can follow it.

Quoted includes are read from the including file's folder first, as the compiler does; a path
that climbs out of the source tree, an absolute path, or a `..` after a folder name (which the
compiler reads through the staging folders' links and this check could not follow) is refused.
The build's staging include folders (cmake/Layers.cmake) refuse most upward includes already;
this check also covers headers no source file of their layer includes, the rules inside the
game, which is one library, and the system headers.
"""

import os
import re
import sys
from pathlib import Path, PurePosixPath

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

# The C++20 standard library and the C library it contains, in both spellings (<cstdio> and
# <stdio.h>): every layer may use these.
CXX_STANDARD = {
    "algorithm", "any", "array", "atomic", "barrier", "bit", "bitset", "charconv", "chrono",
    "codecvt", "compare", "complex", "concepts", "condition_variable", "coroutine", "deque",
    "exception", "execution", "filesystem", "format", "forward_list", "fstream", "functional",
    "future", "initializer_list", "iomanip", "ios", "iosfwd", "iostream", "istream", "iterator",
    "latch", "limits", "list", "locale", "map", "memory", "memory_resource", "mutex", "new",
    "numbers", "numeric", "optional", "ostream", "queue", "random", "ranges", "ratio", "regex",
    "scoped_allocator", "semaphore", "set", "shared_mutex", "source_location", "span", "sstream",
    "stack", "stdexcept", "stop_token", "streambuf", "string", "string_view", "syncstream",
    "system_error", "thread", "tuple", "type_traits", "typeindex", "typeinfo", "unordered_map",
    "unordered_set", "utility", "valarray", "variant", "vector", "version",
}
C_STANDARD = {
    "assert", "ctype", "errno", "fenv", "float", "inttypes", "limits", "locale", "math", "setjmp",
    "signal", "stdarg", "stddef", "stdint", "stdio", "stdlib", "string", "time", "uchar", "wchar",
    "wctype",
}
STANDARD_HEADERS = CXX_STANDARD | {f"c{name}" for name in C_STANDARD} | {f"{name}.h" for name in C_STANDARD}

# Libraries every layer may use: maths, JSON and text formatting.
COMMON_LIBRARIES = ("glm/", "nlohmann/", "fmt/")
# The operating system's own interfaces, for the platform layer only.
POSIX = (
    "unistd.h", "fcntl.h", "dirent.h", "dlfcn.h", "poll.h", "pthread.h", "netdb.h", "ifaddrs.h",
    "sys/", "net/", "netinet/", "arpa/", "linux/",
)

# What each layer (or platform folder) may include from outside the project, beyond the
# standard library: a name ending in "/" allows the whole folder. A library joins a list when
# its layer links it (CMakeLists.txt, cmake/Desktop.cmake).
SYSTEM_HEADERS = {
    # The settings store is SQLite; unistd.h checks its folder is writable; cxxabi.h names types.
    "engine": COMMON_LIBRARIES + ("sqlite3.h", "unistd.h", "cxxabi.h"),
    "game": COMMON_LIBRARIES,
    "content": COMMON_LIBRARIES,
    # A crash report is written from the signal handler with the calls that are safe there.
    "app": COMMON_LIBRARIES + ("unistd.h", "fcntl.h"),
    "platform/linux": COMMON_LIBRARIES + POSIX + ("curl/",),
    "platform/desktop": COMMON_LIBRARIES + POSIX
    + ("SDL.h", "SDL2/", "glad/", "GL/", "GLES3/", "KHR/", "ft2build.h", "freetype/", "png.h"),
}

# Files below the layer folders that the compiler never reads.
NOT_SOURCE = {".desktop", ".svg", ".png", ".json", ".md", ".txt", ".cmake", ".py", ".sh"}

# Comments, string and character literals (raw strings too) and the tokens that could hold a
# quote without starting a literal (1'000, u8"x"), in the order the compiler's lexer tries them.
TOKEN = re.compile(
    r"""(?P<raw>(?:u8|u|U|L)?R"(?P<delim>[^()\\\s"]{0,16})\((?:.|\n)*?\)(?P=delim)")
      | (?P<line>//[^\n]*)
      | (?P<block>/\*(?:.|\n)*?(?:\*/|\Z))
      | (?P<str>(?:u8|u|U|L)?"(?:\\.|[^"\\\n])*"?)
      | (?P<chr>'(?:\\.|[^'\\\n])*'?)
      | (?P<num>\.?\d(?:[eEpP][+-]|'[0-9A-Za-z_]|[0-9A-Za-z_.])*)
      | (?P<ident>[A-Za-z_]\w*)""",
    re.X,
)
# A newline inside a comment or a raw string, which does not end the logical line.
HIDDEN_NEWLINE = "\x01"
DIRECTIVE = re.compile(r"^[ \t\f\v\x01]*(?:#|%:)[ \t\f\v\x01]*(include_next|include|import)\b(.*)$")
HEADER_NAME = re.compile(r'^(?:<([^<>]+)>|"([^"]+)")$')


def spliced(text):
    """The text with backslash-newlines joined, and the physical line each character came from."""
    chars, lines = [], []
    for number, line in enumerate(text.split("\n"), 1):
        body = line.rstrip(" \t\r")
        joined = body.endswith("\\")
        kept = body[:-1] if joined else line
        chars.append(kept if joined else kept + "\n")
        lines.extend([number] * (len(kept) + (0 if joined else 1)))
    return "".join(chars), lines


def logical_lines(text):
    """Each logical line as (physical line it starts on, text with comments made blank)."""
    source, origin = spliced(text)
    out = list(source)
    for token in TOKEN.finditer(source):
        kind = token.lastgroup
        if kind not in ("raw", "line", "block"):
            continue
        for i in range(token.start(), token.end()):
            out[i] = HIDDEN_NEWLINE if source[i] == "\n" and kind != "line" else " "
    blanked = "".join(out)
    start = 0
    for line in blanked.split("\n"):
        if start < len(origin):
            yield origin[start], line
        start += len(line) + 1


def includes(text):
    """Every include directive of a file as (line, quote, path); quote and path are None when
    the directive does not write its path out."""
    for number, line in logical_lines(text):
        directive = DIRECTIVE.match(line)
        if not directive:
            continue
        written = directive.group(2).replace(HIDDEN_NEWLINE, " ").strip()
        name = HEADER_NAME.match(written)
        if not name:
            yield number, None, None
        elif name.group(1) is not None:
            yield number, "<", name.group(1)
        else:
            yield number, '"', name.group(2)


class Refused(Exception):
    """An include no rule can judge, with the reason."""


def resolve(root, including, quote, written):
    """The root-relative path an include names, or None for a header from outside the project.
    Raises Refused for a path that escapes the tree or cannot be followed."""
    if written.startswith("/"):
        raise Refused(f"includes the absolute path {written}; write it from the source root")
    parts = PurePosixPath(written).parts
    leading = 0
    while leading < len(parts) and parts[leading] == "..":
        leading += 1
    if ".." in parts[leading:]:
        raise Refused(f'"{written}" climbs back with .. after a folder name; write the path plainly')
    if leading and quote == "<":
        raise Refused(f"<{written}> climbs out of the include root; write the path from the source root")
    if quote == '"':
        beside = os.path.normpath(os.path.join(os.path.dirname(including), written))
        if beside == ".." or beside.startswith("../"):
            raise Refused(f'"{written}" climbs out of the source tree')
        if leading or (root / beside).is_file():
            return beside
    plain = os.path.normpath(written)
    if plain.split("/", 1)[0] in LAYERS:
        return plain
    return None


def game_subsystem(path):
    parts = Path(path).parts
    return parts[1] if len(parts) > 2 else None


def system_rules(source):
    """The key of SYSTEM_HEADERS that applies to a source: its layer, or its platform folder."""
    parts = Path(source).parts
    return "/".join(parts[:2]) if parts[0] == "platform" else parts[0]


def allowed_system_header(rules, written):
    if written in STANDARD_HEADERS:
        return True
    return any(written.startswith(name) if name.endswith("/") else written == name for name in SYSTEM_HEADERS[rules])


def check_include(source, layer, quote, written, target):
    """The rule this include breaks, or None."""
    if target is None:
        rules = system_rules(source)
        if allowed_system_header(rules, written):
            return None
        shown = f"<{written}>" if quote == "<" else f'"{written}"'
        if layer == "platform":
            return f"{rules} may not include {shown}: add its library to {rules}'s list in tools/check_layers.py"
        return (
            f"{layer} may not include {shown}: beyond the standard library it may use only "
            f"{', '.join(SYSTEM_HEADERS[rules])}; reach the platform through an engine interface "
            f"implemented under platform/"
        )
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


def placement_problem(source):
    """Why a file sits where no rule covers it, or None."""
    layer = Path(source).parts[0]
    if layer == "game":
        mine = game_subsystem(source)
        if mine is None:
            return "game sources belong in a subsystem folder (game/core, game/board, ...)"
        if mine not in GAME_SUBSYSTEMS:
            return f"game/{mine} has no rule yet: add its arrows to tools/check_layers.py"
    if system_rules(source) not in SYSTEM_HEADERS:
        return f"{system_rules(source)} has no rule yet: add its system headers to tools/check_layers.py"
    return None


def check_file(root, source):
    """Every broken rule of one source file, as (line number, message)."""
    misplaced = placement_problem(source)
    if misplaced:
        return [(1, misplaced)]
    layer = Path(source).parts[0]
    text = (root / source).read_text(encoding="utf-8", errors="replace")
    problems = []
    for number, quote, written in includes(text):
        if written is None:
            problems.append((number, "an include must write its path in quotes or angle brackets, "
                                     "not through a macro, so that its layer can be checked"))
            continue
        try:
            target = resolve(root, source, quote, written)
        except Refused as why:
            problems.append((number, str(why)))
            continue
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
                if Path(name).suffix.lower() not in NOT_SOURCE and name != "CMakeLists.txt":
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
