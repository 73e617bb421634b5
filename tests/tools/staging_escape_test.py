#!/usr/bin/env python3
"""The engine's staging folder lets no climb with ../ reach the game.

    staging_escape_test.py COMPILER STAGING_FOLDER SOURCE_ROOT

Compiles small files placed where the engine's own sources sit in its staging folder, with the
engine's include folder, and expects every include that climbs towards the game to be a missing
file, while a climb that stays inside the engine still builds.
"""

import os
import subprocess
import sys
import tempfile
import unittest

COMPILER, STAGING, ROOT = sys.argv[1:4]
GAME_HEADER = "game/core/Sys.h"


def compiles(line):
    """Whether one include line builds from a file in the engine's core folder."""
    folder = os.path.join(STAGING, "engine", "engine", "core")
    with tempfile.NamedTemporaryFile("w", suffix=".cpp", prefix="LayerProbe-", dir=folder) as probe:
        probe.write(line + "\n")
        probe.flush()
        done = subprocess.run(
            [COMPILER, "-std=c++20", "-fsyntax-only", "-I", os.path.join(STAGING, "engine"), probe.name],
            capture_output=True, text=True)
    return done.returncode == 0, done.stderr


class StagingEscape(unittest.TestCase):
    def test_the_game_header_exists_to_be_reached(self):
        self.assertTrue(os.path.isfile(os.path.join(ROOT, GAME_HEADER)))

    def test_a_climb_inside_the_engine_builds(self):
        ok, why = compiles('#include "../core/World.h"')
        self.assertTrue(ok, why)

    def test_climbs_towards_the_game_do_not_build(self):
        for written in (f'"../../{GAME_HEADER}"', f'"engine/../{GAME_HEADER}"', f"<engine/../{GAME_HEADER}>"):
            with self.subTest(written):
                ok, why = compiles(f"#include {written}")
                self.assertFalse(ok, written)
                # The climb itself finds nothing (reaching the game header and failing on its
                # own includes would be an escape).
                self.assertIn(f"'{written[1:-1]}' file not found", why)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
