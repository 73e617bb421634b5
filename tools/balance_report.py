#!/usr/bin/python3
"""Turns an autoplay campaign report into balance plots and a Markdown summary.

    tools/balance_report.py REPORT.jsonl OUT_DIR [--beside OTHER.jsonl]

REPORT.jsonl holds one JSON object per battle, as `ringfire --autoplay --report FILE` writes
them: stage (1-based), heroLevel (1-based), partners ([{"id", "level"}]), outcome ("win" or
"loss"), duration (seconds), kills, total, reward, gold and grenades after the battle, and
heroPrice (what the board's buy button asks after the board phase that followed).

OUT_DIR receives report.md (per-stage table, pace checks, where the campaign stalls) and
progress.png, tries.png, duration.png, economy.png. With --beside, a second campaign of the
same seed (the perfect player beside the human one) is set side by side with the first: its
tries per stage in the report, its progress in progress.png. Plots need matplotlib (Debian's
python3-matplotlib); the Markdown is written without it.

The pace the game aims for: no stage needs more than four tries, the first ten stages at most
two, a battle lasts between 30 and 120 seconds, and a lost battle pays clearly less than a won
one (at most LOSS_SHARE of a win of the same stage, on average). Breaks of the pace are listed in the
report, and the exit status is 0 either way: the report informs, it does not judge.
"""

import json
import os
import statistics
import sys

MAX_TRIES = 4
MAX_TRIES_EARLY = 2
EARLY_STAGES = 10
MIN_SECONDS = 30.0
MAX_SECONDS = 120.0
LOSS_SHARE = 0.6

REQUIRED = ("stage", "heroLevel", "outcome", "duration", "kills", "total", "reward", "gold")


class ReportError(Exception):
    pass


def read_report(path):
    battles = []
    with open(path, encoding="utf-8") as lines:
        for number, line in enumerate(lines, start=1):
            if not line.strip():
                continue
            try:
                battle = json.loads(line)
            except json.JSONDecodeError as error:
                raise ReportError(f"{path}:{number}: not JSON ({error.msg})") from None
            missing = [key for key in REQUIRED if key not in battle]
            if missing:
                raise ReportError(f"{path}:{number}: missing {', '.join(missing)}")
            if battle["outcome"] not in ("win", "loss"):
                raise ReportError(f"{path}:{number}: outcome must be win or loss, not {battle['outcome']!r}")
            battles.append(battle)
    if not battles:
        raise ReportError(f"{path}: no battles")
    return battles


def stage_rows(battles):
    """One summary per stage, in the order the campaign met them."""
    rows = {}
    for index, battle in enumerate(battles):
        row = rows.setdefault(battle["stage"], {
            "stage": battle["stage"], "tries": 0, "won": False, "triesToWin": None,
            "durations": [], "rewards": [], "heroLevels": [], "firstBattle": index + 1,
            "heroPrice": None, "goldAfter": None,
        })
        row["tries"] += 1
        row["durations"].append(float(battle["duration"]))
        row["rewards"].append(float(battle["reward"]))
        row["heroLevels"].append(int(battle["heroLevel"]))
        row["goldAfter"] = float(battle["gold"])
        if "heroPrice" in battle:
            row["heroPrice"] = float(battle["heroPrice"])
        if battle["outcome"] == "win" and not row["won"]:
            row["won"] = True
            row["triesToWin"] = row["tries"]
    return [rows[key] for key in sorted(rows)]


def pace_breaks(battles, rows):
    """Every place where the campaign leaves the intended pace, as readable lines."""
    breaks = []
    for row in rows:
        tries = row["triesToWin"] if row["won"] else row["tries"]
        limit = MAX_TRIES_EARLY if row["stage"] <= EARLY_STAGES else MAX_TRIES
        if tries > limit:
            state = "won" if row["won"] else "not won"
            breaks.append(f"stage {row['stage']}: {tries} tries ({state}), at most {limit} wanted")
    for index, battle in enumerate(battles, start=1):
        seconds = float(battle["duration"])
        if battle["outcome"] == "win" and not MIN_SECONDS <= seconds <= MAX_SECONDS:
            breaks.append(f"battle {index} (stage {battle['stage']}, won): {seconds:.0f} s, "
                          f"{MIN_SECONDS:.0f} to {MAX_SECONDS:.0f} s wanted")
    return breaks


def loss_pay(battles):
    """The mean reward of a lost battle against a won one, over the stages that had both."""
    by_stage = {}
    for battle in battles:
        by_stage.setdefault(battle["stage"], {"win": [], "loss": []})[battle["outcome"]].append(float(battle["reward"]))
    ratios = [statistics.mean(r["loss"]) / statistics.mean(r["win"])
              for r in by_stage.values() if r["loss"] and r["win"] and statistics.mean(r["win"]) > 0]
    return statistics.mean(ratios) if ratios else None


def stalls(rows):
    """Stages where the campaign spent more tries than the pace allows, and the last one it reached."""
    notes = []
    worst = max(rows, key=lambda r: r["tries"])
    if worst["tries"] > 1:
        notes.append(f"most tries: stage {worst['stage']} ({worst['tries']})")
    last = rows[-1]
    if not last["won"]:
        notes.append(f"the campaign ends on stage {last['stage']} after {last['tries']} tries without a win")
    return notes


def money(value):
    if value is None:
        return "-"
    for limit, suffix in ((1e12, "T"), (1e9, "B"), (1e6, "M"), (1e3, "K")):
        if abs(value) >= limit:
            return f"{value / limit:.1f}{suffix}"
    return f"{value:.0f}"


def beside_table(rows, other_rows, other_source):
    """Tries and hero level per stage of both campaigns, stage by stage."""
    theirs = {r["stage"]: r for r in other_rows}
    out = ["", f"## Beside it: `{os.path.basename(other_source)}`", "",
           "| stage | tries | tries beside | hero level | hero level beside |", "|---:|---:|---:|---:|---:|"]
    for stage in sorted(set(theirs) | {r["stage"] for r in rows}):
        mine = next((r for r in rows if r["stage"] == stage), None)
        other = theirs.get(stage)

        def tries(row):
            if not row:
                return "-"
            return str(row["triesToWin"]) if row["won"] else f"{row['tries']} (not won)"

        def level(row):
            return str(row["heroLevels"][0]) if row else "-"
        out.append(f"| {stage} | {tries(mine)} | {tries(other)} | {level(mine)} | {level(other)} |")
    return out


def markdown(battles, rows, source, beside=None):
    wins = sum(1 for b in battles if b["outcome"] == "win")
    seconds = [float(b["duration"]) for b in battles]
    out = [
        "# Balance report",
        "",
        f"Source: `{os.path.basename(source)}`, {len(battles)} battles, {wins} won, "
        f"stages {rows[0]['stage']} to {rows[-1]['stage']}, total play "
        f"{sum(seconds) / 60:.0f} min (battles only).",
        "",
        "| stage | tries | tries to first win | hero level | battle time (s) | reward | gold after | next hero price | reward / price |",
        "|---:|---:|---:|---:|---:|---:|---:|---:|---:|",
    ]
    for row in rows:
        reward = statistics.mean(row["rewards"])
        ratio = f"{reward / row['heroPrice']:.2f}" if row["heroPrice"] else "-"
        levels = row["heroLevels"]
        level = str(levels[0]) if levels[0] == levels[-1] else f"{levels[0]}-{levels[-1]}"
        out.append(
            f"| {row['stage']} | {row['tries']} | {row['triesToWin'] or '-'} | {level} | "
            f"{statistics.mean(row['durations']):.0f} | {money(reward)} | {money(row['goldAfter'])} | "
            f"{money(row['heroPrice'])} | {ratio} |")
    out += ["", "## Pace", "",
            f"Wanted: at most {MAX_TRIES} tries per stage, {MAX_TRIES_EARLY} in the first {EARLY_STAGES}; "
            f"won battles last {MIN_SECONDS:.0f} to {MAX_SECONDS:.0f} s.", ""]
    breaks = pace_breaks(battles, rows)
    share = loss_pay(battles)
    if share is not None and share > LOSS_SHARE:
        breaks.append(f"a lost battle pays {share:.0%} of a won one, at most {LOSS_SHARE:.0%} wanted")
    out += [f"- {line}" for line in breaks] if breaks else ["- every stage and battle keeps the pace"]
    if share is not None:
        out.append(f"- a lost battle pays {share:.0%} of a won one of its stage, on average")
    out += ["", "## Where the campaign stalls", ""]
    notes = stalls(rows)
    out += [f"- {line}" for line in notes] if notes else ["- nowhere: every stage fell at the first try"]
    if beside:
        out += beside_table(rows, stage_rows(beside[0]), beside[1])
    out += ["", "Plots: progress.png, tries.png, duration.png, economy.png.", ""]
    return "\n".join(out)


def plots(battles, rows, out_dir, beside=None):
    try:
        import matplotlib
        matplotlib.use("Agg")
        import matplotlib.pyplot as plt
    except ImportError:
        print("balance_report: matplotlib is missing (apt install python3-matplotlib); no plots",
              file=sys.stderr)
        return False
    index = list(range(1, len(battles) + 1))

    fig, ax = plt.subplots(figsize=(8, 4.5))
    ax.plot(index, [b["stage"] for b in battles], label="stage", drawstyle="steps-post")
    ax.plot(index, [b["heroLevel"] for b in battles], label="hero level", drawstyle="steps-post")
    losses = [i for i, b in zip(index, battles) if b["outcome"] == "loss"]
    ax.scatter(losses, [battles[i - 1]["stage"] for i in losses], color="red", marker="x", label="lost")
    if beside:
        other = beside[0]
        ax.plot(range(1, len(other) + 1), [b["stage"] for b in other], label="stage beside",
                drawstyle="steps-post", linestyle="--", color="gray")
    ax.set_xlabel("battle")
    ax.set_title("Campaign progress")
    ax.legend()
    fig.tight_layout()
    fig.savefig(os.path.join(out_dir, "progress.png"), dpi=100)
    plt.close(fig)

    fig, ax = plt.subplots(figsize=(8, 4.5))
    stages = [r["stage"] for r in rows]
    ax.bar(stages, [r["tries"] for r in rows], color=["tab:blue" if r["won"] else "tab:red" for r in rows])
    ax.axhline(MAX_TRIES, color="gray", linestyle="--", linewidth=1)
    ax.set_xlabel("stage")
    ax.set_ylabel("tries")
    ax.set_title("Tries per stage (red: not won)")
    fig.tight_layout()
    fig.savefig(os.path.join(out_dir, "tries.png"), dpi=100)
    plt.close(fig)

    fig, ax = plt.subplots(figsize=(8, 4.5))
    colors = ["tab:green" if b["outcome"] == "win" else "tab:red" for b in battles]
    ax.bar(index, [float(b["duration"]) for b in battles], color=colors)
    ax.axhspan(MIN_SECONDS, MAX_SECONDS, color="gray", alpha=0.15)
    ax.set_xlabel("battle")
    ax.set_ylabel("seconds")
    ax.set_title("Battle time (green: won, band: wanted)")
    fig.tight_layout()
    fig.savefig(os.path.join(out_dir, "duration.png"), dpi=100)
    plt.close(fig)

    fig, ax = plt.subplots(figsize=(8, 4.5))
    ax.plot(index, [max(1.0, float(b["reward"])) for b in battles], label="reward")
    ax.plot(index, [max(1.0, float(b["gold"])) for b in battles], label="gold after")
    priced = [(i, float(b["heroPrice"])) for i, b in zip(index, battles) if b.get("heroPrice")]
    if priced:
        ax.plot([p[0] for p in priced], [p[1] for p in priced], label="next hero price")
    ax.set_yscale("log")
    ax.set_xlabel("battle")
    ax.set_ylabel("gold")
    ax.set_title("Economy")
    ax.legend()
    fig.tight_layout()
    fig.savefig(os.path.join(out_dir, "economy.png"), dpi=100)
    plt.close(fig)
    return True


def main(argv):
    args = argv[1:]
    other = None
    if "--beside" in args:
        at = args.index("--beside")
        if at + 1 >= len(args):
            args = []
        else:
            other = args[at + 1]
            del args[at:at + 2]
    if len(args) != 2:
        print("usage: balance_report.py REPORT.jsonl OUT_DIR [--beside OTHER.jsonl]", file=sys.stderr)
        return 2
    source, out_dir = args
    try:
        battles = read_report(source)
        beside = (read_report(other), other) if other else None
    except (OSError, ReportError) as error:
        print(f"balance_report: {error}", file=sys.stderr)
        return 1
    rows = stage_rows(battles)
    os.makedirs(out_dir, exist_ok=True)
    with open(os.path.join(out_dir, "report.md"), "w", encoding="utf-8") as out:
        out.write(markdown(battles, rows, source, beside))
    return 0 if plots(battles, rows, out_dir, beside) else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
