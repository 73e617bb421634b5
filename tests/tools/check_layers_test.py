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
            ("a window header in the engine", "engine/core/Window.cpp", "#include <SDL2/SDL.h>\n"),
            ("the curl client in the engine", "engine/net/Http.cpp", "#include <curl/curl.h>\n"),
            ("device facts in the engine", "engine/core/Device.cpp", "#include <sys/statvfs.h>\n"),
            ("GL in the game", "game/board/Model.cpp", "#include <GL/gl.h>\n"),
            ("a game folder without rules", "game/shop/Shop.cpp", '#include "game/core/Sys.h"\n'),
            ("a game source outside any subsystem", "game/Loose.cpp", "#include <vector>\n"),
        ]
        for name, path, line in cases:
            with self.subTest(name):
                files = dict(ALLOWED)
                files[path] = files.get(path, "") + line
                status, named, out = run_check(files)
                self.assertEqual(status, 1, out)
                # The added line is the file's last; a file without rules is named at its top.
                at = 1 if "outside any" in name or "without rules" in name else len(files[path].splitlines())
                self.assertEqual(named, {f"{path}:{at}"}, out)

    def test_a_folder_that_is_no_source_tree_is_refused(self):
        with tempfile.TemporaryDirectory() as root:
            done = subprocess.run([sys.executable, str(CHECK), root], capture_output=True, text=True)
        self.assertEqual(done.returncode, 2, done.stderr)


if __name__ == "__main__":
    unittest.main()
