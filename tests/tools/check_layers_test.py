#!/usr/bin/env python3
"""The layer check catches what breaks the arrows and lets the allowed ones through.

Each case writes a small source tree into a temporary folder, runs tools/check_layers.py on it
and compares the files and lines it names with the case's expectation.
"""

import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

CHECK = Path(__file__).resolve().parents[2] / "tools" / "check_layers.py"

# A tree whose every include points the way the layers allow.
ALLOWED = {
    "engine/core/World.h": '#include "engine/core/Object.h"\n#include <vector>\n',
    "engine/core/Object.h": "#pragma once\n",
    "engine/core/World.cpp": '#include "World.h"\n#include <unistd.h>\n#include <glm/glm.hpp>\n',
    "game/core/Sys.h": '#include "engine/core/World.h"\n#include "game/data/GameDate.h"\n',
    "game/data/GameDate.cpp": '#include "game/core/Sys.h"\n',
    "game/services/Net_http.h": '#include "game/core/Sys.h"\n#include "game/data/GameDate.h"\n',
    "game/board/HeroGrid.cpp": '#include "game/services/Net_http.h"\n#include "../core/Sys.h"\n',
    "game/battle/enemies/Boss.cpp": '#include "game/battle/player/Gun.h"\n',
    "game/battle/player/Gun.h": '#include "game/core/Sys.h"\n',
    "content/Content.cpp": '#include "game/board/HeroGrid.h"\n#include "engine/core/World.h"\n',
    "platform/linux/Device.cpp": '#include <sys/utsname.h>\n#include <curl/curl.h>\n#include "engine/core/World.h"\n',
    "platform/desktop/Window.cpp": '#include <SDL.h>\n#include "platform/linux/Device.h"\n',
    "app/main.cpp": '#include "content/Content.h"\n#include "platform/desktop/Window.h"\n',
    # Commented-out lines and folders outside the layers are not the check's business.
    "tests/engine/WorldTest.cpp": '#include "app/main.h"\n',
    "engine/core/Notes.h": '// #include "game/core/Sys.h" would make the engine know the game\n',
    # What only looks like an include: inside a block comment, a raw string, after a digit
    # separator whose quote starts no character literal.
    "engine/core/Quoted.cpp": (
        '/* an old note:\n#include "game/core/Sys.h"\n*/\n'
        'const char* kSample = R"x(\n#include <png.h>\n)x";\n'
        "int kMany = 1'000; const char* kQuote = \"'\";\n"
        '#include "engine/core/Object.h" // the base\n'
    ),
    # Any suffix is read, and a subfolder of a screen reaches its own screen.
    "game/battle/player/GunKinds.inc": '#include "game/battle/enemies/Boss.h"\n#include <fmt/format.h>\n',
    "engine/settings/Store.cpp": "#include <sqlite3.h>\n#include <cstdio>\n#include <math.h>\n",
    "platform/desktop/Font.cpp": "#include <ft2build.h>\n#include <freetype/freetype.h>\n#include <png.h>\n",
    "platform/desktop/share/ringfire.desktop": "# include every screen\n[Desktop Entry]\n",
}


def run_check(files):
    with tempfile.TemporaryDirectory() as root:
        for path, text in files.items():
            (Path(root) / path).parent.mkdir(parents=True, exist_ok=True)
            (Path(root) / path).write_text(text)
        done = subprocess.run([sys.executable, str(CHECK), root], capture_output=True, text=True)
    # "FILE:LINE: why" for each broken rule; the summary line names no file.
    named = {line.split(": ", 1)[0] for line in done.stdout.splitlines() if ": " in line and ":" in line.split(": ")[0]}
    return done.returncode, named, done.stdout


class LayerCheck(unittest.TestCase):
    def test_allowed_arrows_pass(self):
        status, named, out = run_check(ALLOWED)
        self.assertEqual(status, 0, out)
        self.assertEqual(named, set(), out)

    def test_every_broken_arrow_is_named_by_file_and_line(self):
        # (why, file, lines added at its end, line of the addition the check must name)
        cases = [
            ("engine reaches up into the game", "engine/core/World.cpp", '#include "game/core/Sys.h"\n'),
            ("engine through an angle include", "engine/ui/Text.h", "#include <game/core/Sys.h>\n"),
            ("a header no engine source includes", "engine/ui/Unused.h", '#include "content/Content.h"\n'),
            ("the game reaches its content", "game/ui/BeginUI.cpp", '#include "content/screens/Menu.h"\n'),
            ("the game reaches the platform", "game/core/Boot.cpp", '#include "platform/linux/Device.h"\n'),
            ("the platform reaches the game", "platform/desktop/Window.cpp", '#include "game/core/Sys.h"\n'),
            ("content reaches the program", "content/Content.cpp", '#include "app/Boot.h"\n'),
            ("the save record calls telemetry", "game/data/GameDate.cpp", '#include "game/services/Net_http.h"\n'),
            ("scene flow calls telemetry", "game/core/Loading.cpp", '#include "../services/Net_http.h"\n'),
            ("one screen includes another", "game/board/HeroGrid.cpp", '#include "game/ui/BeginUI.h"\n'),
            ("services reach a screen", "game/services/Net_http.h", '#include "game/battle/player/Gun.h"\n'),
            ("the floor reaches a screen", "game/core/Sys.h", '#include "game/board/HeroGrid.h"\n'),
            # The other arrows that point up or across the layers.
            ("engine reaches the platform", "engine/core/World.cpp", '#include "platform/linux/Device.h"\n'),
            ("engine reaches the program", "engine/core/World.h", '#include "app/main.h"\n'),
            ("the game reaches the program", "game/core/Sys.h", '#include "app/main.h"\n'),
            ("content reaches the platform", "content/Content.cpp", '#include "platform/desktop/Window.h"\n'),
            ("the platform reaches the content", "platform/linux/Device.cpp", '#include "content/Content.h"\n'),
            ("the platform reaches the program", "platform/desktop/Window.cpp", '#include "app/main.h"\n'),
            ("a window header in the engine", "engine/core/Window.cpp", "#include <SDL2/SDL.h>\n"),
            ("the curl client in the engine", "engine/net/Http.cpp", "#include <curl/curl.h>\n"),
            ("device facts in the engine", "engine/core/Device.cpp", "#include <sys/statvfs.h>\n"),
            ("GL in the game", "game/board/Model.cpp", "#include <GL/gl.h>\n"),
            ("a game folder without rules", "game/shop/Shop.cpp", '#include "game/core/Sys.h"\n', 0),
            ("a game source outside any subsystem", "game/Loose.cpp", "#include <vector>\n", 0),
            # The includes the compiler and the old check both let through.
            ("an include through a macro", "engine/core/World.cpp",
             '#define SYS_HEADER "game/core/Sys.h"\n#include SYS_HEADER\n'),
            ("a comment before the path", "engine/core/World.cpp", '#include /* the bus */ "game/core/Sys.h"\n'),
            ("a cross-screen include in a .inc file", "game/board/Tiles.inc", '#include "game/ui/BeginUI.h"\n'),
            ("images in the game", "game/board/Model.cpp", "#include <png.h>\n"),
            ("a sound card in the game", "game/core/Audio.cpp", "#include <alsa/asoundlib.h>\n"),
            ("name look-ups in the game", "game/services/Net_http.h", "#include <netdb.h>\n"),
            ("the database under the settings store", "game/data/GameDate.cpp", "#include <sqlite3.h>\n"),
            ("a climb from the engine into the game", "engine/core/World.cpp", '#include "../../game/core/Sys.h"\n'),
            # The other ways the compiler can be made to reach across.
            ("a climb to a game file that does not exist", "engine/core/World.cpp",
             '#include "../../game/core/Gone.h"\n'),
            ("a climb through a folder's link", "engine/core/World.cpp", "#include <engine/../game/core/Sys.h>\n"),
            ("a climb out of the include root", "engine/core/World.cpp", "#include <../game/game/core/Sys.h>\n"),
            ("a climb out of the source tree", "game/core/Sys.h", '#include "../../../elsewhere/Sys.h"\n'),
            ("an absolute path", "engine/core/World.cpp", '#include "/src/game/core/Sys.h"\n'),
            ("a comment spanning lines before the path", "engine/core/World.cpp",
             '#include /* the\n bus */ "game/core/Sys.h"\n', 1),
            ("a directive joined over two lines", "engine/core/World.cpp", '#include \\\n "game/core/Sys.h"\n', 1),
            ("a digraph for the hash", "engine/core/World.cpp", '%:include "game/core/Sys.h"\n'),
            ("an import", "game/board/HeroGrid.cpp", '#import "game/ui/BeginUI.h"\n'),
            ("an include_next", "engine/core/World.cpp", "#include_next <game/core/Sys.h>\n"),
            ("a quoted header from nowhere in the project", "game/core/Sys.h", '#include "zlib.h"\n'),
            ("a window header in the program", "app/main.cpp", "#include <SDL.h>\n"),
            ("the curl client in the desktop front end", "platform/desktop/Window.cpp", "#include <curl/curl.h>\n"),
            ("a platform folder without rules", "platform/web/Fetch.cpp", "#include <vector>\n", 0),
        ]
        for name, path, added, *at in cases:
            with self.subTest(name):
                files = dict(ALLOWED)
                before = len(files.get(path, "").splitlines())
                files[path] = files.get(path, "") + added
                status, named, out = run_check(files)
                self.assertEqual(status, 1, out)
                # The addition's last line unless the case names another; 0 is the file's top.
                line = 1 if at == [0] else before + (at[0] if at else len(added.splitlines()))
                self.assertEqual(named, {f"{path}:{line}"}, out)

    def test_a_folder_that_is_no_source_tree_is_refused(self):
        with tempfile.TemporaryDirectory() as root:
            done = subprocess.run([sys.executable, str(CHECK), root], capture_output=True, text=True)
        self.assertEqual(done.returncode, 2, done.stderr)


if __name__ == "__main__":
    unittest.main()
