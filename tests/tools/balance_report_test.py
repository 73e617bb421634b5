#!/usr/bin/python3
"""The balance report on a small campaign: tries until the first win, pace breaks, stalls,
the plots, and a clear error for a broken report line."""

import json
import os
import subprocess
import sys
import tempfile
import unittest

TOOL = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "balance_report.py")


def battle(stage, outcome, duration=60, reward=100, gold=500, hero=1, price=200):
    return {"stage": stage, "heroLevel": hero, "partners": [{"id": 0, "level": 1}], "outcome": outcome,
            "duration": duration, "kills": 10, "total": 20, "reward": reward, "gold": gold,
            "grenades": 1, "heroPrice": price}


# Stage 1 falls at once, stage 2 (early) needs three tries and one won battle is too short,
# stage 3 is never won.
CAMPAIGN = [
    battle(1, "win"),
    battle(2, "loss"), battle(2, "loss"), battle(2, "win", duration=12),
    battle(3, "loss", hero=2), battle(3, "loss", hero=3),
]


class BalanceReport(unittest.TestCase):
    def run_tool(self, lines, beside=None):
        folder = tempfile.mkdtemp()
        source = os.path.join(folder, "campaign.jsonl")
        with open(source, "w", encoding="utf-8") as out:
            out.write("\n".join(lines) + "\n")
        extra = []
        if beside is not None:
            extra = ["--beside", os.path.join(folder, "beside.jsonl")]
            with open(extra[1], "w", encoding="utf-8") as out:
                out.write("\n".join(beside) + "\n")
        result = subprocess.run([sys.executable, TOOL, source, os.path.join(folder, "out")] + extra,
                                capture_output=True, text=True)
        return result, os.path.join(folder, "out")

    def test_campaign_table_pace_and_plots(self):
        result, out = self.run_tool([json.dumps(b) for b in CAMPAIGN])
        self.assertEqual(result.returncode, 0, result.stderr)
        with open(os.path.join(out, "report.md"), encoding="utf-8") as report:
            text = report.read()
        rows = {line.split("|")[1].strip(): [c.strip() for c in line.split("|")[1:-1]]
                for line in text.splitlines() if line.startswith("| ") and line[2].isdigit()}
        self.assertEqual(rows["1"][1:3], ["1", "1"])      # one try, won at the first
        self.assertEqual(rows["2"][1:3], ["3", "3"])      # won at the third
        self.assertEqual(rows["3"][1:4], ["2", "-", "2-3"])  # never won; the hero grew meanwhile
        self.assertEqual(rows["1"][-1], "0.50")           # reward 100 against a price of 200
        self.assertIn("stage 2: 3 tries (won), at most 2 wanted", text)
        self.assertIn("battle 4 (stage 2, won): 12 s", text)
        self.assertNotIn("stage 3: 2 tries", text)        # two tries are within the limit of five
        self.assertIn("the campaign ends on stage 3 after 2 tries without a win", text)
        # Stage 2's losses paid as much as its win.
        self.assertIn("a lost battle pays 100% of a won one, at most 60% wanted", text)
        for plot in ("progress.png", "tries.png", "duration.png", "economy.png"):
            with open(os.path.join(out, plot), "rb") as png:
                self.assertEqual(png.read(8), b"\x89PNG\r\n\x1a\n", plot)

    def test_a_campaign_beside_shows_its_tries_per_stage(self):
        perfect = [battle(1, "win"), battle(2, "win", hero=2), battle(3, "loss"), battle(3, "win"),
                   battle(4, "win")]
        result, out = self.run_tool([json.dumps(b) for b in CAMPAIGN], [json.dumps(b) for b in perfect])
        self.assertEqual(result.returncode, 0, result.stderr)
        with open(os.path.join(out, "report.md"), encoding="utf-8") as report:
            text = report.read()
        self.assertIn("## Beside it: `beside.jsonl`", text)
        self.assertIn("| 2 | 3 | 1 | 1 | 2 |", text)
        self.assertIn("| 3 | 2 (not won) | 2 | 2 | 1 |", text)
        self.assertIn("| 4 | - | 1 | - | 1 |", text)

    def test_broken_lines_name_the_line(self):
        cases = [
            ("{not json", "campaign.jsonl:2: not JSON"),
            (json.dumps({"stage": 1}), "campaign.jsonl:2: missing heroLevel"),
            (json.dumps(dict(battle(1, "win"), outcome="draw")), "outcome must be win or loss"),
        ]
        for line, message in cases:
            with self.subTest(line=line):
                result, _ = self.run_tool([json.dumps(CAMPAIGN[0]), line])
                self.assertEqual(result.returncode, 1)
                self.assertIn(message, result.stderr)


if __name__ == "__main__":
    unittest.main()
