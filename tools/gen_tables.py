#!/usr/bin/env python3
"""Builds the design tables in assets/Configs/ from the balance formulas below.

Run from anywhere: python3 tools/gen_tables.py. The JSON files it writes are committed;
edit the numbers here, never the JSON by hand. Standard library only.

Balance model in short:
  * A hero's damage per second against one zombie grows about 17 % per level, also where the
    flamethrower (level 13) and the lightning gun (level 25) take over: a shot of N sub-bullets
    that all reach one zombie deals N hits, so a gun's per-hit damage is what keeps that curve
    smooth. The machine gun fires its bulletNum bullets, the flame front three tongues of fire,
    the lightning bolt one strike (its chain reaches the neighbours besides).
  * Selling a hero pays its table price, so the price of a level is kept below twice the price
    of the level before it: two heroes bought and merged always cost more than the merged hero
    sells for, and no buy-merge-sell loop makes gold.
  * A stage expects a hero level (fast through chapter 1, then about 0.57 levels per stage).
    A wave must fall to that hero in about 2 s of steady fire, which fixes the enemies' hit
    points (the autoplay campaign in docs/balance/ shows how that plays).
  * The gold of a stage is three quarters of what the board costs to climb from the hero
    level this stage expects to the level the next stage expects; videos, the flying gift
    and packs cover the rest.
"""

import json
import math
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "Configs")

HERO_LEVELS = 36
STAGE_COUNT = 60
PARTNER_LEVELS = 100
SCENES = ["fight1", "fight2", "fight3"]
BOSSES = [1001, 1002, 1003]


def nice(value, digits=2):
    """Rounds to `digits` significant figures, the way prices are written on a design sheet."""
    if value <= 0:
        return 0
    scale = 10 ** max(0, int(math.floor(math.log10(value))) - digits + 1)
    return int(round(value / scale) * scale)


# ---------------------------------------------------------------- heroes

GUNS = [  # (attackType, first level, cool-down in ms, sub-bullets that reach one zombie, role name)
    (1, 0, 240, None, "机枪手"),
    (2, 12, 320, 3, "火焰兵"),
    (3, 24, 400, 1, "雷电使"),
]
MACHINE_GUN_BULLETS = [1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 5]
DPS_GROWTH = 1.17


def gun_of(level):
    return [g for g in GUNS if g[1] <= level][-1]


def hero_bullets(level):
    """Sub-bullets per shot: the machine gun's parallel bullets, or the other guns' fixed shot."""
    attack_type, _, _, hits, _ = gun_of(level)
    return MACHINE_GUN_BULLETS[level] if attack_type == 1 else hits


def machine_gun_attack(level):
    return int(round(10 * DPS_GROWTH ** level))


def hero_attack(level):
    attack_type, first, cool_down, hits, _ = gun_of(level)
    if attack_type == 1:
        return machine_gun_attack(level)
    last_machine_gun = GUNS[1][1] - 1
    top = machine_gun_attack(last_machine_gun) * MACHINE_GUN_BULLETS[last_machine_gun] * 1000.0 / 240
    wanted_dps = top * DPS_GROWTH ** (level - last_machine_gun)
    return int(round(wanted_dps * cool_down / 1000.0 / hits))


def hero_dps(level):
    """Damage per second against one zombie (flame and lightning also reach its neighbours)."""
    _, _, cool_down, _, _ = gun_of(level)
    return hero_attack(level) * hero_bullets(level) * 1000.0 / cool_down


def hero_price(level):
    """Purchase price and sale price of a level: quadratic, and under twice the level before."""
    return float(nice(100.0 * (level + 3) ** 2 / 9.0, digits=3))


def heroes():
    rows = []
    for level in range(HERO_LEVELS):
        attack_type, first, cool_down, _, role = gun_of(level)
        rows.append({
            "id": level + 1,
            "roleName": f"{role}{level - first + 1}",
            "level": level + 1,
            "attack": hero_attack(level),
            "bulletNum": hero_bullets(level),
            "coolDown": cool_down,
            "purchaseLevel": max(0, level - 5) + 1,
            "price": hero_price(level),
            "model": f"hero{level + 1}",
            "avatar": f"hero{level + 1}",
            "attackType": attack_type,
        })
    return rows


# ---------------------------------------------------------------- board economy

def board_cost_curve():
    """cost[m]: gold spent on the board until the highest hero level first reaches m.

    The buy button offers the level five below the highest; each purchase at offered level o
    costs price(o) + id(o)^2 * 2 * (purchases made at o so far). Raising the highest level m
    by one needs 2^(m - o) heroes of the offered level.
    """
    bought = [0] * HERO_LEVELS
    cost = [0.0]
    total = 0.0
    for m in range(HERO_LEVELS - 1):
        offered = max(0, m - 5)
        needed = 2 ** (m - offered) + (1 if m == 0 else 0)
        f = offered + 1
        for _ in range(needed):
            total += hero_price(offered) + f * f * 2 * bought[offered]
            bought[offered] += 1
        cost.append(total)
    return cost


BOARD_COST = board_cost_curve()


def expected_hero_level(stage):
    """Hero level (fractional) a player typically has when starting this stage."""
    if stage <= 10:
        return 0.7 * stage
    return min(HERO_LEVELS - 1.0, 7 + (stage - 10) * 28.0 / 49.0)


def interpolate(curve, x):
    low = int(math.floor(x))
    high = min(low + 1, len(curve) - 1)
    t = x - low
    a, b = max(curve[low], 1.0), max(curve[high], 1.0)
    return math.exp(math.log(a) * (1 - t) + math.log(b) * t)


def expected_dps(stage):
    return interpolate([hero_dps(lv) for lv in range(HERO_LEVELS)], expected_hero_level(stage))


# ---------------------------------------------------------------- stages

SPECIAL_ORDER = [101, 103, 102, 104]
SPECIAL_HP_WAVES = {101: 6.0, 102: 7.2, 103: 3.0, 104: 3.0}  # in average ordinary enemies
WAVE_SECONDS = 2.0     # of steady fire for a wave: the gunner also turns, misses and is pushed about
WAVE_GAP_MS = 8000     # the first stages' pause between waves; later stages come faster
FIRST_SPECIAL_MS = 12000
# Seconds of the expected fire each boss stands; the spider queen's brood makes her fight the
# hardest, so she herself falls sooner.
BOSS_SECONDS = {1001: 3.0, 1002: 10.0, 1003: 10.0}


def stage_specials(stage):
    if stage == 0:
        return []
    if stage <= 4:  # one new kind per early stage, so each is met alone first
        return [SPECIAL_ORDER[stage - 1]]
    count = min(4, 1 + stage // 8)
    return [SPECIAL_ORDER[(stage + i) % 4] for i in range(count)]


def stages():
    rows = []
    last_hp = 0
    awards = []
    for stage in range(STAGE_COUNT + 1):
        gain = interpolate(BOARD_COST, expected_hero_level(min(stage + 1, STAGE_COUNT))) - \
            interpolate(BOARD_COST, expected_hero_level(stage))
        awards.append(max(100, nice(0.75 * gain)))
    for i in range(1, len(awards)):
        awards[i] = max(awards[i], awards[i - 1])

    for stage in range(STAGE_COUNT):
        chapter = stage // 10
        boss = BOSSES[(stage // 5) % 3] if stage % 5 == 4 else 0
        enemy_num = 20 + int(round(stage * 1.6))
        waves = 4 + chapter
        wave_size = enemy_num / waves
        ramp = 0.9 + 0.2 * (stage % 10) / 9.0  # a chapter starts gently and ends hard
        average = max(3.0, expected_dps(stage) * WAVE_SECONDS / wave_size * ramp)
        enemy_hp = max(last_hp, int(round(average * enemy_num)))
        last_hp = enemy_hp
        average = enemy_hp / enemy_num
        specials = stage_specials(stage)
        rows.append({
            "id": stage + 1,
            "stageName": f"第{stage + 1}关",
            "stageMap": SCENES[chapter % 3],
            "chapterId": f"chapter{chapter + 1}",
            "stagePic": "stagePic_boss" if boss else "stagePic_normal",
            "enemyId": 1,
            "enemyHp": enemy_hp,
            "enemyNum": enemy_num,
            "enemyWave": waves,
            "minHp": max(1, int(round(average * 0.4))),
            "enemyAppear": float(max(5000, WAVE_GAP_MS - 40 * stage)),
            "flashAppear": 1000.0,
            "specialId": specials,
            "specialAppear": [FIRST_SPECIAL_MS] + [10000] * (len(specials) - 1) if specials else [],
            "specialHp": [int(round(average * SPECIAL_HP_WAVES[s])) for s in specials],
            "bossId": boss,
            "bossAppear": 30000 if boss else 0,
            "bossHp": int(round(expected_dps(stage) * BOSS_SECONDS[boss])) if boss else 0,
            "awardsSum": awards[stage],
            "awardsRate": 1.0,
            "stageNameEng": f"Stage {stage + 1}",
            "backGroundNum": chapter % 3,
            "bornEffect": "bornEffect",
        })
    return rows


# ---------------------------------------------------------------- enemies

def enemies():
    def row(eid, kind, speed, skill=0, trigger=(0, 0), para=()):
        return {"id": eid, "enemyType": kind, "enemyModel": [eid], "moveSpeed": speed,
                "skillId": skill, "triggerSkill": list(trigger), "skillPara": list(para)}
    return [
        row(101, 1, 2),                     # pack of nine
        row(102, 1, 2),                     # ring of fourteen
        row(103, 2, 2),                     # brute
        row(104, 2, 3),                     # charger, not pushed back
        row(1002, 3, 1, 2, (30, 70)),       # bloater: green gas
        row(1003, 3, 1, 3, (40, 75)),       # ape king: quake and missiles
        row(1001, 3, 1, 1, (30, 65), (4, 3)),  # spider queen; her row holds the summon: 4 x 3 %
        row(1004, 4, 2),                    # little spider
    ]


# ---------------------------------------------------------------- partners

PARTNERS = [
    # name, English name, kind, base attack, cool-down, range, stars, cost factor, unlock, video every 10
    ("战犬雷克斯", "Rex", 1, 6, 500, 8, 1, 1.0, (1, 500), False,
     "忠诚的战犬，背着双管机枪扫射靠近的僵尸。",
     "A loyal war dog with a twin machine gun on its back. Sprays any zombie that comes close."),
    ("爆破熊布鲁诺", "Bruno", 3, 30, 2500, 9, 2, 1.5, (2, 3), True,
     "力大无穷的爆破专家，把手雷扔进尸群中央。",
     "A demolition expert with arms like tree trunks. Lobs grenades into the thick of the horde."),
    ("火羽鸟", "Ember", 2, 14, 800, 8, 2, 2.0, (1, 3000), False,
     "浑身燃烧的火鸟，喷出灼热的火球。",
     "A bird wreathed in flame that spits blazing fireballs."),
    ("熔岩机甲", "Magma Mech", 4, 10, 600, 6, 3, 4.0, (1, 20000), True,
     "装备与主角同款的喷火器，伤害随主角一同成长。",
     "Carries the same flamethrower as your hero. Its damage grows with your hero's."),
    ("雷电法师", "Volt", 5, 10, 900, 7, 3, 5.0, (3, 8), True,
     "召唤连锁闪电劈向尸群，伤害随主角一同成长。",
     "Calls chain lightning down on the horde. Its damage grows with your hero's."),
    ("狙击猫", "Whiskers", 1, 40, 1500, 11, 2, 3.0, (2, 5), False,
     "屋顶上的神枪手，射程最远，一枪一个。",
     "A rooftop sharpshooter with the longest reach. One shot, one zombie."),
]


def partners():
    rows = []
    for pid, (name, name_eng, kind, attack0, cool0, range0, stars0, factor, unlock, videos,
              dec, dec_eng) in enumerate(PARTNERS):
        for level in range(PARTNER_LEVELS):
            stats_level = max(1, level)  # the locked row previews level 1
            if level == 0:
                currency, cost = unlock
            elif videos and level % 10 == 0:
                currency, cost = 2, 2 + level // 40
            else:
                currency, cost = 1, nice(200 * factor * 1.09 ** level)
            if level == PARTNER_LEVELS - 1:
                currency, cost = 1, 0  # top level: nothing more to buy
            rows.append({
                "id": pid,
                "partnerName": name,
                "level": level,
                "starNum": min(5, stars0 + level // 25),
                "modelNum": f"friend{pid + 1}",
                "avatar": str(pid),
                "attack": int(round(attack0 * 1.08 ** (stats_level - 1))),
                "bulletNum": 1 + stats_level // 40 if (kind == 1 and pid == 0) else 1,
                "coolDown": int(round(cool0 * (1 - 0.4 * (stats_level - 1) / 98.0))),
                "attackType": kind,
                "range": range0 + stats_level // 25,
                "currencyType": currency,
                "upgradeCost": cost,
                "partnerNameEng": name_eng,
                "dec": dec,
                "decEng": dec_eng,
            })
    return rows


# ---------------------------------------------------------------- shop

def shops():
    def row(sid, name, name_eng, des, num, price_type, price, limit):
        return {"id": sid, "name": name, "type": 1 if price_type == 2 else 2, "des": des,
                "asset": f"shop_{sid}", "position": sid - 1, "itemId": 0 if sid == 1 else sid,
                "num": num, "priceType": price_type, "price": price, "purchaseLimit": limit,
                "nameEng": name_eng}
    packs = [(20000, 0.99), (120000, 4.99), (300000, 9.99), (800000, 19.99),
             (2200000, 49.99), (5000000, 99.99)]
    rows = [
        row(1, "金币", "Gold", "观看视频获得金币", 500, 2, 0.0, 5),
        row(2, "手雷", "Grenades", "观看视频获得手雷", 1, 2, 0.0, 5),
    ]
    for i, (num, price) in enumerate(packs):
        rows.append(row(3 + i, f"金币礼包{i + 1}", f"Gold Pack {i + 1}", "购买金币", num, 1, price, 0))
    return rows


# ---------------------------------------------------------------- number suffixes

def numstrs():
    suffixes = ["", "K", "M", "B", "T"] + ["a" + chr(ord("a") + i) for i in range(26)]
    return [{"numLength": 3 * i + 1 if i else 0, "numString": s} for i, s in enumerate(suffixes)]


# ---------------------------------------------------------------- texts

TEXTS = [
    # tips and popups
    ("不可删除!", "Can't sell this hero!"),
    ("空间不足!", "No free slot!"),
    ("敬请期待!", "More levels coming soon!"),
    ("最大等级提升", "New top level!"),
    ("金币不足！", "Not enough gold!"),
    ("手雷不足！", "Not enough grenades!"),
    ("请稍等！", "Please wait a moment!"),
    ("存档失败：磁盘已满", "Could not save: disk full"),
    ("问题报告已保存：", "Bug report saved: "),
    ("问题报告未能保存", "Could not save the bug report"),
    ("问题报告", "Report a bug"),
    ("存档损坏，已恢复可读部分", "Save damaged; readable data kept"),
    ("存档无法写入，本次进度不会保存", "Can't save: progress won't be kept"),
    ("最近的进度已丢失，已回到上次存档", "Latest saves lost; last one restored"),
    # information panels
    ("等级:", "Level:"),
    ("子弹数:", "Bullets:"),
    ("攻击力:", "Attack:"),
    ("攻击间隔:", "Fire interval:"),
    ("已解锁", "Unlocked"),
    ("金币解锁", "Unlock with gold"),
    ("广告解锁", "Unlock with videos"),
    ("钻石解锁", "Unlock with diamonds"),
    # offers and shop
    ("额外金币", "Extra Gold"),
    ("额外手雷", "Extra Grenades"),
    ("今日还可额外获得@次金币", "@ more gold rewards left today"),
    ("今日还可额外获得@次手雷", "@ more grenade rewards left today"),
    ("可获取", "Get"),
    ("无剩余次数", "None left today"),
    ("点击观看", "Watch"),
    ("剩余次数:", "Left:"),
    # labels of the authored screens
    ("暂停", "Paused"),
    ("退出战斗", "Quit Battle"),
    ("退出战斗将判为失败，确定吗？", "Quitting counts as a lost battle. Quit?"),
    ("开始游戏", "Play"),
    ("开始挑战", "Challenge"),
    ("英雄", "Heroes"),
    ("伙伴", "Partners"),
    ("关卡", "Stages"),
    ("商店", "Shop"),
    ("设置", "Settings"),
    ("签到", "Daily Bonus"),
    ("战斗力", "Power"),
    ("购买", "Buy"),
    ("领取", "Collect"),
    ("三倍领取", "Collect x3"),
    ("奖励", "Reward"),
    ("已领取", "Collected"),
    ("胜利", "Victory"),
    ("失败", "Defeat"),
    ("继续", "Continue"),
    ("确定", "OK"),
    ("取消", "Cancel"),
    ("关闭", "Close"),
    ("音乐", "Music"),
    ("音效", "Sound"),
    ("语言", "Language"),
    ("拖动英雄到这里出售", "Drag a hero here to sell"),
    ("拖动两个相同的英雄合成更强的英雄", "Drag two identical heroes together to merge them"),
    ("滑动屏幕控制枪手转向", "Slide to turn your gunner"),
    ("消灭所有僵尸", "Defeat every zombie"),
    ("点击手雷消灭全屏僵尸", "Tap the grenade to clear the field"),
    ("僵尸从这边来了，转向它！", "A zombie comes from here: turn toward it!"),
    ("你获得了火焰喷射器，烧光僵尸群！", "You got a flamethrower: burn the whole horde!"),
    ("观看视频获得三倍奖励", "Watch a video for triple the reward"),
    ("观看视频直接提升三级", "Watch a video to jump three levels"),
    ("菜鸟", "Rookie"),
    ("战斗", "Fight"),
    ("点击英雄，合成更强的英雄", "Tap Heroes to merge stronger heroes"),
    ("点击伙伴，让伙伴和你一起战斗", "Tap Partners to bring a partner into battle"),
    ("新伙伴", "New Partner"),
    ("免费领取你的第一个伙伴", "Claim your first partner for free"),
    # merge board
    ("当前", "Now"),
    ("下一级", "Next"),
    ("出售", "Sell"),
    ("升1级", "+1 Level"),
    ("升3级", "+3 Levels"),
    ("幸运礼物", "Lucky Gift"),
    ("新英雄", "New Hero"),
    ("超级合成", "Super Merge"),
    ("购买英雄", "Buy a hero"),
    ("购买两个英雄", "Buy two heroes"),
    ("拖动相同的英雄合成", "Drag matching heroes together to merge"),
    # the store's purchase question and the advertising overlays
    ("@金币", "@ gold"),
    ("激励视频", "Rewarded video"),
    ("广告", "Advertisement"),
    ("看完视频即可获得奖励", "Watch to the end to earn your reward"),
    ("烈焰擂台传奇", "RINGFIRE LEGENDS"),
    ("僵尸擂台锦标赛", "ZOMBIE RING TOURNAMENT"),
    ("合成英雄，守住擂台，免费畅玩！", "Merge heroes. Hold the ring. Play free!"),
    # the loading screen
    ("加载中", "Loading"),
    ("伙伴会和你一起战斗", "Partners fight at your side"),
    ("手雷可以消灭全屏的僵尸", "A grenade clears every zombie on the field"),
    ("每天签到可以领取奖励", "Sign in every day for a bonus"),
] + [(f"第{day}天", f"Day {day}") for day in range(1, 8)]


def translations():
    rows = [{"CN": cn, "EN": en} for cn, en in TEXTS]
    for p in PARTNERS:
        rows.append({"CN": p[0], "EN": p[1]})
        rows.append({"CN": p[10], "EN": p[11]})
    return rows


# ---------------------------------------------------------------- output

def write(name, array_field, rows):
    """One row per line keeps diffs of balance changes readable."""
    lines = ",\n".join("  " + json.dumps(r, ensure_ascii=False, separators=(", ", ": ")) for r in rows)
    with open(os.path.join(ROOT, name + ".json"), "w", encoding="utf-8") as out:
        out.write('{"%s": [\n%s\n]}\n' % (array_field, lines))


def main():
    os.makedirs(ROOT, exist_ok=True)
    write("Hero", "heroArray", heroes())
    write("Partners", "partnerArray", partners())
    write("Stages", "stageArray", stages())
    write("Enemys", "enemyArray", enemies())
    write("Shops", "shopArray", shops())
    write("TranslationTable", "translationArray", translations())
    write("Numstrs", "numStrArray", numstrs())


if __name__ == "__main__":
    main()
