#!/usr/bin/env python3
"""Writes what bench/render_bench.sh plays through the real game: the automation script of one
battle case and, for the stress case, a copy of the assets whose first stage sends 300 enemies at
once against a gunner firing every frame.

    battle_scripts.py CASE OUTDIR ASSETS      (CASE: typical, stress or crowd)

Prints the number of frames to leave out at the start (menu, loading, fly-in and the battle's
warm-up) and the number of battle frames to measure. The crowd case also names, after those two
numbers, the dumps its script writes before and after the measured frames; check_crowd.py reads
them to prove the crowd was alive and on screen throughout.
"""
import json
import shutil
import sys
from pathlib import Path

# The knob circles the joystick's base, so the gunner sweeps the whole ring.
SWEEP = [(540, 660), (653, 613), (700, 500), (653, 387), (540, 340), (427, 387), (380, 500), (427, 613)]
MENU_SECONDS, LOADING_SECONDS, FLY_IN_SECONDS = 8, 3, 1


def battle_script(save, seconds, checks=(), at=None):
    lines = [
        "set-pref playGameDatekeepStr text " + json.dumps(json.dumps(save)),
        "set-pref signNumString int 7",
        f"wait {MENU_SECONDS}",
        "expect-scene beingUI",
        "tap BeginButtonClick",
        f"wait {LOADING_SECONDS}",
        "expect-scene fight1",
        f"wait {FLY_IN_SECONDS}",
        "down 540 500",
    ]
    for step in range(int(seconds * 10)):
        x, y = SWEEP[step % len(SWEEP)]
        lines.append(f"move {x} {y} 0.1")
        lines.extend((at or {}).get(step + 1, ()))
    lines.append("up")
    lines.extend(checks)
    return "\n".join(lines) + "\n"


def rows(table):
    return next(iter(table.values()))


def stress_assets(source, target):
    """Stage 1 sends 300 zombies in one wave, tough enough to survive the whole run; the
    first hero fires five bullets every frame."""
    shutil.copytree(source, target)
    stages_path = target / "Configs" / "Stages.json"
    stages = json.loads(stages_path.read_text(encoding="utf-8"))
    first = rows(stages)[0]
    first.update({"enemyNum": 300, "enemyWave": 1, "enemyHp": 300 * 1_000_000, "minHp": 900_000,
                  "specialId": [], "specialAppear": [], "specialHp": [], "bossId": 0})
    stages_path.write_text(json.dumps(stages, ensure_ascii=False), encoding="utf-8")
    heroes_path = target / "Configs" / "Hero.json"
    heroes = json.loads(heroes_path.read_text(encoding="utf-8"))
    hero = rows(heroes)[0]
    hero.update({"bulletNum": 5, "coolDown": 1})
    heroes_path.write_text(json.dumps(heroes, ensure_ascii=False), encoding="utf-8")


def crowd_assets(source, target):
    """The stress tables with a crowd that stays: the wave rises at once, its zombies walk at
    under a third of their pace, so that the knock-back of the stream of bullets holds them
    on the screen short of the gunner, and the bullets fly through every zombie they hit
    (each hit still counts, with its effect, sound, bar and push) for a full second, so that
    about 300 are in the air. A couple more zombies than 300 make up for the last of the
    stage's hit points lists, which may be small."""
    stress_assets(source, target)
    stages_path = target / "Configs" / "Stages.json"
    stages = json.loads(stages_path.read_text(encoding="utf-8"))
    rows(stages)[0].update({"enemyNum": CROWD_SIZE + 2, "enemyAppear": 500})
    stages_path.write_text(json.dumps(stages, ensure_ascii=False), encoding="utf-8")
    enemy_path = target / "prefabs" / "little" / "enemy.json"
    enemy = json.loads(enemy_path.read_text(encoding="utf-8"))
    move = next(c for c in enemy["components"] if c["type"] == "EnemyMove")
    move["enemySpeed"] = CROWD_ZOMBIE_SPEED
    enemy_path.write_text(json.dumps(enemy, ensure_ascii=False), encoding="utf-8")
    bullet_path = target / "prefabs" / "little" / "bulletFather5.json"
    bullet = json.loads(bullet_path.read_text(encoding="utf-8"))
    next(c for c in bullet["components"] if c["type"] == "Bullet")["flyTime"] = CROWD_BULLET_FLY_TIME
    for son in bullet["children"]:
        son["components"] = [c for c in son["components"] if c["type"] != "BulletSon"]
    bullet_path.write_text(json.dumps(bullet, ensure_ascii=False), encoding="utf-8")


CROWD_SIZE = 300
CROWD_ZOMBIE_SPEED = 0.6
CROWD_BULLET_FLY_TIME = 1.0


def main():
    case, out, assets = sys.argv[1], Path(sys.argv[2]), Path(sys.argv[3])
    out.mkdir(parents=True, exist_ok=True)
    skip = (MENU_SECONDS + LOADING_SECONDS + FLY_IN_SECONDS) * 60
    checks = []
    if case == "typical":
        # Stage 10 of the shipped tables against a level-12 gunner, who holds the ring: its
        # first wave falls within five seconds, and the second (eight or nine zombies with
        # two special ones behind them) and third rise out of the ground 7 and 16 s into the
        # fight. Those two are measured, the first wave and the fly-in being the warm-up;
        # the run fails if the game-over panel came up, so it never measures that screen.
        save = {"newHandTeacherNum": 0, "goldNum": 1000, "handboomNum": 0, "maxHeroLv": 11, "maxLv": 9}
        seconds = 23
        warm_up = 7
        checks = ["expect-scene fight1", "expect gameOverPanel count == 0"]
        shutil.copytree(assets, out / "assets")
    elif case == "stress":
        # The wave needs two seconds to rise out of the ground and close in; the zombies
        # reach the gunner about six seconds after that.
        save = {"newHandTeacherNum": 0, "goldNum": 1000, "handboomNum": 0, "maxHeroLv": 0, "maxLv": 0}
        seconds = 7
        warm_up = 2
        stress_assets(assets, out / "assets")
    elif case == "crowd":
        # A zombie rises every seven frames, so the crowd is all out after 36 s; the crowd
        # and its bullets are dumped 1 s before the measured 5 s and again after them.
        save = {"newHandTeacherNum": 0, "goldNum": 1000, "handboomNum": 0, "maxHeroLv": 0, "maxLv": 0}
        warm_up = 37
        seconds = warm_up + 5
        crowd_assets(assets, out / "assets")
        at = {(warm_up - 1) * 10: [f"dump {out / 'before.json'}"], seconds * 10: [f"dump {out / 'after.json'}"]}
        (out / "battle.rfs").write_text(battle_script(save, seconds, checks, at), encoding="utf-8")
        print(skip + warm_up * 60, (seconds - warm_up) * 60, out / "before.json", out / "after.json")
        return
    else:
        sys.exit(f"battle_scripts: unknown case {case}")
    (out / "battle.rfs").write_text(battle_script(save, seconds, checks), encoding="utf-8")
    print(skip + warm_up * 60, (seconds - warm_up) * 60)


if __name__ == "__main__":
    main()
