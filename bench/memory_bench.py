#!/usr/bin/env python3
"""Start-up time and peak memory of the real game, headless and in a window.

    bench/memory_bench.py [--build DIR] [--runs N] [--window WxH] [CASE ...]

Cases (default: all of them, in this order):
  startup          headless start to first frame: the time from launching the binary to the
                   end of its first frame (the game stamps the system's monotonic clock,
                   RINGFIRE_FIRST_FRAME), median and best of --runs launches, and their peak RSS
  headless-battle  peak RSS of the headless 300-enemy battle (battle_bench's
                   BM_BattleFrame/300: 300 walking enemies and about 300 bullets on "fight1")
  floor            peak RSS of the window showing the "empty" scene (a camera over nothing) for
                   two seconds: the renderer's and the booted game's floor
  menu             peak RSS of the window on the idle main menu (a returning player, 18 s)
  battle           peak RSS of the window in the crowded battle bench/render_bench.sh plays
                   (its "crowd" case when it has one, else "stress"), without that case's
                   object-tree dumps

Window cases print their peak minus the floor of the same run (the floor case runs first).
The window runs use SDL's offscreen driver and Mesa's software renderer; LP_NUM_THREADS is
passed through as set (Mesa's default is one rasteriser thread per core). Peak RSS is the
kernel's high-water mark of the whole process (render threads included), from wait4.
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

HERE = Path(__file__).resolve().parent


def run(argv, env=None, cwd=None):
    """Runs a program to its end; returns (exit status, peak RSS in MB)."""
    process = subprocess.Popen(argv, env=env, cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    _, status, usage = os.wait4(process.pid, 0)
    process.returncode = os.waitstatus_to_exitcode(status)
    err = process.stderr.read().decode(errors="replace")
    process.stderr.close()
    if process.returncode != 0:
        sys.exit(f"memory_bench: {' '.join(map(str, argv))} exited {process.returncode}\n{err}")
    return process.returncode, usage.ru_maxrss / 1024.0


def window_env():
    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    env.setdefault("SDL_VIDEODRIVER", "offscreen")
    return env


def startup(args, work):
    times, peaks = [], []
    for i in range(args.runs):
        stamp = work / f"first-frame-{i}.txt"
        env = dict(os.environ, RINGFIRE_FIRST_FRAME=str(stamp))
        data = work / f"startup-data-{i}"
        start = time.clock_gettime(time.CLOCK_MONOTONIC) * 1e3
        _, peak = run([args.game, "--headless", "--data-dir", data, "--assets", args.assets, "--seed", "1",
                       "--frames", "1"], env=env, cwd=work)
        times.append(float(stamp.read_text()) - start)
        peaks.append(peak)
    print(f"startup: headless start to first frame median {statistics.median(times):.1f} ms, "
          f"best {min(times):.1f} ms over {len(times)} runs; peak RSS {statistics.median(peaks):.1f} MB")


def headless_battle(args, work):
    bench = args.build / "bench" / "battle_bench"
    if not bench.exists():
        sys.exit(f"memory_bench: build {bench} first")
    peaks = [run([bench, "--benchmark_filter=BM_BattleFrame/300/"], cwd=work)[1] for _ in range(args.runs_heavy)]
    print(f"headless-battle: 300 enemies + 300 bullets peak RSS {statistics.median(peaks):.1f} MB "
          f"(runs: {', '.join(f'{p:.1f}' for p in peaks)})")


def window_run(args, work, name, script, assets=None, extra=()):
    script_path = work / f"{name}.rfs"
    script_path.write_text(script, encoding="utf-8")
    peaks = []
    for i in range(args.runs_heavy):
        _, peak = run([args.game, "--window", args.window, "--data-dir", work / f"{name}-data-{i}", "--assets",
                       assets or args.assets, "--seed", "1", "--script", script_path, *extra], env=window_env(),
                      cwd=work)
        peaks.append(peak)
    return statistics.median(peaks), peaks


RETURNING_PLAYER = ('set-pref playGameDatekeepStr text "{\\"newHandTeacherNum\\": 0, \\"goldNum\\": 12345, '
                    '\\"handboomNum\\": 3, \\"maxHeroLv\\": 4, \\"maxLv\\": 2}"\nset-pref signNumString int 7\n')


def report(name, what, peak, peaks, floor):
    above = f", {peak - floor:.1f} MB above the floor" if floor is not None else ""
    print(f"{name}: {what} peak RSS {peak:.1f} MB{above} (runs: {', '.join(f'{p:.1f}' for p in peaks)})")


def battle_case():
    """The render benchmark's crowded case: "crowd" (300 live zombies) where it exists."""
    source = (HERE / "render" / "battle_scripts.py").read_text(encoding="utf-8")
    return "crowd" if '"crowd"' in source else "stress"


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--build", type=Path, default=HERE.parent / "build" / "default")
    parser.add_argument("--runs", type=int, default=10, help="launches of the start-up case")
    parser.add_argument("--runs-heavy", type=int, default=3, help="runs of each memory case")
    parser.add_argument("--window", default="540x960")
    parser.add_argument("--assets", type=Path, default=HERE.parent / "assets",
                        help="the game's assets (another checkout's, to measure it)")
    parser.add_argument("cases", nargs="*", default=["startup", "headless-battle", "floor", "menu", "battle"])
    args = parser.parse_args()
    args.build = args.build.resolve()
    args.assets = args.assets.resolve()
    args.game = args.build / "ringfire"
    if not args.game.exists():
        sys.exit(f"memory_bench: build {args.game} first")
    load = os.getloadavg()[0]
    print(f"load average {load:.1f} at the start; window {args.window}; "
          f"LP_NUM_THREADS={os.environ.get('LP_NUM_THREADS', 'Mesa default')}")
    floor = None
    with tempfile.TemporaryDirectory() as tmp:
        work = Path(tmp)
        for case in args.cases:
            if case == "startup":
                startup(args, work)
            elif case == "headless-battle":
                headless_battle(args, work)
            elif case == "floor":
                floor, peaks = window_run(args, work, "floor", "wait 2\n", extra=("--scene", "empty"))
                report("floor", "empty scene", floor, peaks, None)
            elif case == "menu":
                peak, peaks = window_run(args, work, "menu", RETURNING_PLAYER +
                                         "wait 7\nexpect-scene beingUI\nwait 11\n")
                report("menu", "idle main menu", peak, peaks, floor)
            elif case == "battle":
                name = battle_case()
                out = work / name
                subprocess.run([sys.executable, HERE / "render" / "battle_scripts.py", name, out, args.assets],
                               check=True, stdout=subprocess.DEVNULL)
                # The render case's own object-tree dumps are not the battle's memory.
                lines = (out / "battle.rfs").read_text(encoding="utf-8").splitlines(keepends=True)
                script = "".join(line for line in lines if not line.split(maxsplit=1)[:1] == ["dump"])
                peak, peaks = window_run(args, work, name, script, assets=out / "assets")
                report("battle", f"'{name}' battle", peak, peaks, floor)
            else:
                sys.exit(f"memory_bench: unknown case {case}")
    print(f"load average {os.getloadavg()[0]:.1f} at the end")


if __name__ == "__main__":
    main()
