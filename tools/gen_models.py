#!/usr/bin/env python3
"""Writes the low-poly model descriptions in assets/models/ (one JSON file per model, plus
index.json listing them) that the content kit turns into templates at start-up.

Run from anywhere: python3 tools/gen_models.py. The JSON files it writes are committed.

A model is a list of nodes. A node either is a pivot (no shape; the poser turns it by its
"role") or carries a primitive shape. Sizes are the real extents in world units (width,
height, depth); positions and Euler rotations (degrees, applied z, x, y) are relative to the
parent node. Shape nodes never have children, so a part's size never stretches another part.
Models stand on y = 0 and face +z.
"""

import json
import math
import os
import random

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "models")

OUTLINE = True


class Model:
    """Collects the nodes of one model; names are unique (a repeated name gets a suffix)."""

    def __init__(self, name, kind, template):
        self.name = name
        self.kind = kind
        self.template = template
        self.nodes = []
        self.used = set()

    def _unique(self, name):
        base, n = name, 1
        while name in self.used:
            n += 1
            name = f"{base}{n}"
        self.used.add(name)
        return name

    def pivot(self, name, parent="", pos=(0, 0, 0), rot=(0, 0, 0), role=None, phase=None):
        name = self._unique(name)
        node = {"name": name, "parent": parent, "pos": r3(pos)}
        if any(rot):
            node["rot"] = r3(rot)
        if role:
            node["role"] = role
        if phase is not None:
            node["phase"] = round(phase, 3)
        self.nodes.append(node)
        return name

    def part(self, name, parent, shape, size, pos, color, rot=(0, 0, 0), outline=OUTLINE):
        name = self._unique(name)
        node = {"name": name, "parent": parent, "shape": shape, "size": r3(size), "pos": r3(pos),
                "color": color}
        if any(rot):
            node["rot"] = r3(rot)
        if not outline:
            node["outline"] = False
        self.nodes.append(node)
        return name

    def shadow(self, diameter):
        # A flat dark disc under the model, named as the game looks it up.
        self.part("shadows", "", "cylinder", (diameter, 0.02, diameter * 0.9), (0, 0.012, 0),
                  "#00000055", outline=False)

    def to_json(self):
        return {"name": self.name, "kind": self.kind, "template": self.template, "nodes": self.nodes}


def r3(v):
    return [round(float(x), 3) for x in v]


def mix(a, b, t):
    """Blends two #RRGGBB colours."""
    ca = [int(a[i:i + 2], 16) for i in (1, 3, 5)]
    cb = [int(b[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join(f"{round(x + (y - x) * t):02X}" for x, y in zip(ca, cb))


def shade(c, f):
    return mix(c, "#000000", 1 - f) if f < 1 else mix(c, "#FFFFFF", f - 1)


SKIN = "#F2C49B"
DARK = "#2B2B30"
STEEL = "#6E7780"
GOLD = "#F5C431"
BLACK = "#141414"
WHITE = "#F4F4F4"

# ---------------------------------------------------------------- heroes

# Each gun's twelve levels walk once round these uniform colours, so every merge changes the
# colour as well as the gear: olive recruit, green, teal, steel blue, blue, indigo, purple,
# magenta, red, orange, black ops and gold. The flamethrower's heroes wear them a shade
# brighter, the lightning gun's with a silver sheen.
HERO_HUES = ["#6B8E3A", "#3F8A4A", "#2F8A7A", "#2F7FB0", "#3C5FC8", "#5A4AB8",
             "#7A3FB0", "#A83A7A", "#B03A48", "#C0602A", "#3A3F4A", "#D8A820"]


def hero_uniform(level):
    kind = 1 + (level - 1) // 12
    hue = HERO_HUES[(level - 1) % 12]
    return {1: hue, 2: shade(hue, 1.12), 3: mix(hue, "#D8DEE8", 0.25)}[kind]


def biped(m, uniform, trousers, skin, boots, height=1.0, belly=1.0):
    """The toy-soldier body shared by heroes and people partners. Returns the pivot names."""
    s = height
    hips = m.pivot("hips", "", (0, 0.72 * s, 0), role="hips")
    m.part("pelvis", hips, "box", (0.46 * belly, 0.22 * s, 0.3 * belly), (0, 0, 0), trousers)
    legs = {}
    for side, x in (("L", -0.13), ("R", 0.13)):
        leg = m.pivot("leg" + side, hips, (x * belly, -0.06 * s, 0), role="leg" + side)
        m.part("thigh" + side, leg, "capsule", (0.2, 0.5 * s, 0.2), (0, -0.26 * s, 0), trousers)
        m.part("boot" + side, leg, "box", (0.22, 0.14, 0.32), (0, -0.58 * s, 0.04), boots)
        legs[side] = leg
    spine = m.pivot("spine", hips, (0, 0.1 * s, 0), role="spine")
    m.part("torso", spine, "box", (0.56 * belly, 0.5 * s, 0.34 * belly), (0, 0.26 * s, 0), uniform)
    m.part("belt", spine, "box", (0.58 * belly, 0.08, 0.36 * belly), (0, 0.03 * s, 0), shade(trousers, 0.6))
    head = m.pivot("head", spine, (0, 0.56 * s, 0), role="head")
    m.part("face", head, "sphere", (0.48, 0.46, 0.46), (0, 0.2, 0), skin)
    for side, x in (("L", -0.09), ("R", 0.09)):
        m.part("eye" + side, head, "box", (0.06, 0.08, 0.03), (x, 0.22, 0.225), BLACK, outline=False)
    arms = {}
    for side, x, rest in (("L", -0.36, (-60, 0, -8)), ("R", 0.36, (-75, 0, 6))):
        arm = m.pivot("arm" + side, spine, (x * belly, 0.44 * s, 0.02), rest, role="arm" + side)
        m.part("sleeve" + side, arm, "capsule", (0.17, 0.44, 0.17), (0, -0.2, 0), uniform)
        m.part("hand" + side, arm, "sphere", (0.16, 0.16, 0.16), (0, -0.44, 0), skin)
        arms[side] = arm
    return hips, spine, head, arms, legs


def hero_gun(m, spine, kind, step, accent):
    """The gun held in front of the chest, pointing +z; more parts with each level step."""
    gun = m.pivot("gun", spine, (0.12, 0.3, 0.34), role="gun")
    if kind == 1:  # machine gun
        m.part("gunBody", gun, "box", (0.14, 0.16, 0.5), (0, 0, 0.05), DARK)
        m.part("barrel", gun, "cylinder", (0.06, 0.42, 0.06), (0, 0.02, 0.48), STEEL, rot=(90, 0, 0))
        m.part("magazine", gun, "box", (0.08, 0.2, 0.1), (0, -0.15, 0.08), shade(DARK, 1.3))
        if step >= 3:
            m.part("barrel", gun, "cylinder", (0.05, 0.36, 0.05), (0, -0.05, 0.45), STEEL, rot=(90, 0, 0))
        if step >= 5:
            m.part("scope", gun, "cylinder", (0.07, 0.2, 0.07), (0, 0.13, 0.02), BLACK, rot=(90, 0, 0))
        if step >= 7:
            m.part("drum", gun, "cylinder", (0.2, 0.1, 0.2), (0, -0.16, 0.1), accent, rot=(0, 0, 90))
        if step >= 9:
            m.part("muzzle", gun, "cylinder", (0.1, 0.1, 0.1), (0, 0.02, 0.72), GOLD, rot=(90, 0, 0))
        if step >= 11:
            m.part("stripe", gun, "box", (0.15, 0.04, 0.3), (0, 0.09, 0.05), GOLD)
    elif kind == 2:  # flamethrower with a tank on the back
        m.part("gunBody", gun, "box", (0.15, 0.15, 0.42), (0, 0, 0), "#C0392B")
        m.part("nozzle", gun, "cone", (0.16, 0.22, 0.16), (0, 0.01, 0.32), STEEL, rot=(-90, 0, 0))
        m.part("pilot", gun, "sphere", (0.07, 0.07, 0.07), (0, 0.01, 0.45), "#FFB020", outline=False)
        m.part("grip", gun, "box", (0.07, 0.16, 0.08), (0, -0.13, -0.05), DARK)
        tank = m.pivot("tank", spine, (0, 0.3, -0.26))
        n = 2 if step < 6 else 3
        for i in range(n):
            x = (i - (n - 1) / 2) * 0.16
            m.part("fuel", tank, "capsule", (0.15, 0.46, 0.15), (x, 0, 0), "#E85A1C")
            m.part("cap", tank, "cylinder", (0.08, 0.06, 0.08), (x, 0.26, 0), STEEL)
        m.part("hose", spine, "cylinder", (0.05, 0.5, 0.05), (0.24, 0.18, 0.05), BLACK, rot=(60, 0, 0))
        if step >= 4:
            m.part("guard", gun, "cylinder", (0.2, 0.06, 0.2), (0, 0.01, 0.2), accent, rot=(90, 0, 0))
        if step >= 8:
            m.part("gauge", tank, "cylinder", (0.1, 0.03, 0.1), (0, 0.1, -0.09), WHITE, rot=(90, 0, 0))
        if step >= 10:
            m.part("goldTip", gun, "cylinder", (0.12, 0.05, 0.12), (0, 0.01, 0.43), GOLD, rot=(90, 0, 0))
    else:  # lightning coil with glowing rings
        m.part("gunBody", gun, "box", (0.14, 0.16, 0.34), (0, 0, -0.04), "#34495E")
        m.part("rod", gun, "cylinder", (0.06, 0.5, 0.06), (0, 0.01, 0.32), "#B87333", rot=(90, 0, 0))
        rings = m.pivot("rings", gun, (0, 0.01, 0.32), role="spin")
        n = 2 + step // 4
        for i in range(n):
            z = -0.16 + i * 0.32 / max(1, n - 1)
            m.part("ring", rings, "cylinder", (0.2 - 0.02 * i, 0.03, 0.2 - 0.02 * i), (0, 0, z), "#5FF3FF",
                   rot=(90, 0, 0), outline=False)
        m.part("orb", gun, "sphere", (0.13, 0.13, 0.13), (0, 0.01, 0.6), "#C8FFFF", outline=False)
        pack = m.pivot("coilPack", spine, (0, 0.3, -0.24))
        m.part("battery", pack, "box", (0.32, 0.38, 0.16), (0, 0, 0), "#2C3E50")
        m.part("coil", pack, "cylinder", (0.1, 0.3, 0.1), (0, 0.3, 0), "#B87333")
        m.part("spark", pack, "sphere", (0.12, 0.12, 0.12), (0, 0.48, 0), "#7FF7FF", outline=False)
        if step >= 6:
            m.part("fin", gun, "box", (0.3, 0.03, 0.12), (0, 0.09, 0.0), accent)
        if step >= 9:
            m.part("crown", pack, "cone", (0.14, 0.14, 0.14), (0, 0.6, 0), GOLD)
    return gun


def hero_glow(m, level, accent):
    """A glowing ring at the feet from level 6 on, wider and brighter with each level; from
    level 25 a second, outer ring."""
    if level < 6:
        return
    alpha = min(0xCC, 0x50 + 8 * (level - 6))
    size = 1.0 + 0.02 * (level - 6)
    m.part("glow", "", "cylinder", (size, 0.015, size), (0, 0.02, 0), f"{mix(accent, '#FFF4B0', 0.6)}{alpha:02X}",
           outline=False)
    if level >= 25:
        outer = size + 0.35
        m.part("aura", "", "cylinder", (outer, 0.01, outer), (0, 0.016, 0), f"{GOLD}{alpha // 2:02X}",
               outline=False)


def hero(level):
    """A hero of `level` (1-based). Each level adds to the one below: up to level 12 one piece
    of gear a level (helmet, pads, chest plate, backpack, knee pads and glow, gold rim, visor,
    plume, pouches, cape, medal and crest), then the new gun of levels 13 and 25 with its own
    steps, and always a new uniform colour and a brighter glow. Heroes keep one size: the gun's
    height is where the bullets fly."""
    kind = 1 + (level - 1) // 12
    step = (level - 1) % 12
    uniform = hero_uniform(level)
    accent = mix(uniform, GOLD, 0.35 + 0.05 * step)
    trousers = shade(uniform, 0.7)
    boots = "#3B2A1E" if level < 24 else DARK
    m = Model(f"hero{level}", "hero", f"HeroModel/hero{level}")
    m.shadow((0.9 + 0.01 * level))
    hips, spine, head, arms, legs = biped(m, uniform, trousers, SKIN, boots)
    # Headgear: a cap for the recruit, then a helmet that gains a gold rim, a visor, a plume
    # and a crest.
    if level < 2:
        m.part("cap", head, "cylinder", (0.46, 0.14, 0.46), (0, 0.38, 0), shade(uniform, 0.8))
        m.part("brim", head, "box", (0.3, 0.03, 0.16), (0, 0.33, 0.22), shade(uniform, 0.6))
    else:
        m.part("helmet", head, "sphere", (0.56, 0.34, 0.56), (0, 0.34, -0.01), shade(uniform, 0.85))
        m.part("rim", head, "cylinder", (0.6, 0.04, 0.6), (0, 0.28, 0), GOLD if level >= 7 else shade(uniform, 0.6))
    if level >= 8:
        m.part("visor", head, "box", (0.36, 0.07, 0.05), (0, 0.3, 0.25), "#66D9FF", outline=False)
    if level >= 9:
        m.part("plume", head, "cone", (0.1, 0.26, 0.1), (0, 0.6, -0.02), accent)
    if level >= 12:
        m.part("crest", head, "box", (0.04, 0.12, 0.4), (0, 0.52, 0), GOLD)
    if level >= 3:
        for side, x in (("L", -0.34), ("R", 0.34)):
            m.part("pad" + side, spine, "sphere", (0.26, 0.16, 0.3), (x, 0.5, 0), accent)
    if level >= 4:
        m.part("chestPlate", spine, "box", (0.46, 0.3, 0.06), (0, 0.32, 0.18), accent)
    if level >= 5 and kind == 1:
        m.part("backpack", spine, "box", (0.4, 0.4, 0.18), (0, 0.3, -0.25), shade(trousers, 0.9))
        m.part("roll", spine, "capsule", (0.14, 0.44, 0.14), (0, 0.54, -0.25), "#9B7B4A", rot=(0, 0, 90))
    if level >= 6:
        for side in ("L", "R"):
            m.part("knee" + side, legs[side], "box", (0.22, 0.14, 0.08), (0, -0.38, 0.1), accent)
    if level >= 10:
        for side, x in (("L", -0.18), ("R", 0.18)):
            m.part("pouch" + side, spine, "box", (0.14, 0.12, 0.1), (x, 0.04, 0.19), GOLD)
    if level >= 11:
        m.part("cape", spine, "box", (0.5, 0.62, 0.03), (0, 0.16, -0.2), "#C0392B", rot=(-8, 0, 0))
    if level >= 12:
        m.part("medal", spine, "cylinder", (0.08, 0.02, 0.08), (-0.14, 0.38, 0.22), GOLD, rot=(90, 0, 0))
    hero_glow(m, level, accent)
    hero_gun(m, spine, kind, step, accent)
    return m


# ---------------------------------------------------------------- partners

def war_dog(m):
    """Rex: a war dog with a twin machine gun on its back."""
    fur, dark = "#B7793F", "#6B4423"
    m.shadow(1.0)
    hips = m.pivot("hips", "", (0, 0.5, 0), role="hips")
    m.part("body", hips, "capsule", (0.36, 0.8, 0.36), (0, 0, 0), fur, rot=(90, 0, 0))
    m.part("vest", hips, "box", (0.4, 0.22, 0.4), (0, 0.12, 0.02), "#4E6B3A")
    for name, x, z, ph in (("legFL", -0.12, 0.24, 0), ("legFR", 0.12, 0.24, 0.5),
                           ("legBL", -0.12, -0.24, 0.5), ("legBR", 0.12, -0.24, 0)):
        leg = m.pivot(name, hips, (x, -0.06, z), role="leg", phase=ph)
        m.part("paw", leg, "capsule", (0.12, 0.42, 0.12), (0, -0.2, 0), dark if "B" in name else fur)
    head = m.pivot("head", hips, (0, 0.18, 0.4), role="head")
    m.part("skull", head, "sphere", (0.34, 0.32, 0.36), (0, 0.06, 0.02), fur)
    m.part("snout", head, "box", (0.18, 0.14, 0.22), (0, 0.0, 0.22), "#E8C9A0")
    m.part("nose", head, "sphere", (0.08, 0.06, 0.06), (0, 0.05, 0.33), BLACK, outline=False)
    for side, x in (("L", -0.1), ("R", 0.1)):
        m.part("ear" + side, head, "cone", (0.1, 0.18, 0.06), (x, 0.26, -0.02), dark)
        m.part("eye" + side, head, "sphere", (0.05, 0.05, 0.03), (x * 0.8, 0.11, 0.17), BLACK, outline=False)
    tail = m.pivot("tail", hips, (0, 0.1, -0.42), (-40, 0, 0), role="tail")
    m.part("tailTip", tail, "capsule", (0.07, 0.3, 0.07), (0, 0.14, 0), dark)
    gun = m.pivot("gun", hips, (0, 0.28, 0.0), role="gun")
    m.part("mount", gun, "box", (0.12, 0.1, 0.12), (0, -0.02, 0), STEEL)
    for x in (-0.06, 0.06):
        m.part("barrel", gun, "cylinder", (0.05, 0.44, 0.05), (x, 0.04, 0.2), DARK, rot=(90, 0, 0))


def bruno(m):
    """Bruno: a burly demolition expert with a grenade belt."""
    m.shadow(1.1)
    hips, spine, head, arms, legs = biped(m, "#8E5A2C", "#4A4A3A", "#D9A27A", "#2E2418", height=1.05, belly=1.25)
    m.part("beard", head, "sphere", (0.42, 0.24, 0.3), (0, 0.07, 0.12), "#5A3A1E")
    m.part("bandana", head, "cylinder", (0.5, 0.1, 0.5), (0, 0.34, 0), "#C0392B")
    for i in range(5):
        a = -0.5 + i * 0.25
        m.part("grenade", spine, "sphere", (0.11, 0.13, 0.11), (a * 0.55, 0.1, 0.22), "#4E6B3A")
    m.part("strap", spine, "box", (0.1, 0.62, 0.04), (0, 0.3, 0.2), "#3B2A1E", rot=(0, 0, 35))
    gun = m.pivot("gun", arms["R"], (0, -0.5, 0.02), role="gun")
    m.part("bomb", gun, "sphere", (0.2, 0.2, 0.2), (0, -0.06, 0), BLACK)
    m.part("fuse", gun, "cylinder", (0.03, 0.1, 0.03), (0, -0.2, 0), "#F5C431", outline=False)


def fire_bird(m):
    """Ember: a fire bird that spits fireballs."""
    m.shadow(0.8)
    hips = m.pivot("hips", "", (0, 1.1, 0), role="hips")
    m.part("body", hips, "sphere", (0.5, 0.46, 0.6), (0, 0, 0), "#FF7A1A")
    m.part("belly", hips, "sphere", (0.36, 0.34, 0.3), (0, -0.06, 0.16), "#FFD24A")
    head = m.pivot("head", hips, (0, 0.28, 0.22), role="head")
    m.part("skull", head, "sphere", (0.32, 0.3, 0.32), (0, 0.02, 0), "#FF8C28")
    m.part("beak", head, "cone", (0.12, 0.2, 0.1), (0, -0.02, 0.2), "#FFC107", rot=(90, 0, 0))
    for side, x in (("L", -0.08), ("R", 0.08)):
        m.part("eye" + side, head, "sphere", (0.06, 0.07, 0.04), (x, 0.06, 0.14), BLACK, outline=False)
    for i, (x, c) in enumerate(((-0.06, "#FF3B1A"), (0.0, "#FFD24A"), (0.06, "#FF3B1A"))):
        m.part("crest", head, "cone", (0.08, 0.24, 0.08), (x, 0.22, -0.04 - 0.02 * i), c, rot=(-20, 0, 0),
               outline=False)
    for side, x, sgn in (("L", -0.24, -1), ("R", 0.24, 1)):
        wing = m.pivot("arm" + side, hips, (x, 0.06, 0), (0, 0, 70 * sgn), role="wing" + side)
        m.part("feather" + side, wing, "box", (0.12, 0.5, 0.32), (0, -0.26, 0), "#FF5A1A")
        m.part("tip" + side, wing, "box", (0.1, 0.2, 0.26), (0, -0.56, -0.02), "#FFD24A")
    tail = m.pivot("tail", hips, (0, 0.02, -0.3), (-50, 0, 0), role="tail")
    for x in (-0.07, 0, 0.07):
        m.part("tailFeather", tail, "box", (0.06, 0.34, 0.03), (x, -0.16, 0), "#FF3B1A", outline=False)
    for side, x in (("L", -0.08), ("R", 0.08)):
        m.part("claw" + side, hips, "cylinder", (0.04, 0.3, 0.04), (x, -0.34, 0), "#8A5A1A")
    gun = m.pivot("gun", head, (0, 0, 0.3), role="gun")
    m.part("ember", gun, "sphere", (0.08, 0.08, 0.08), (0, 0, 0), "#FFF0A0", outline=False)


def mech(m):
    """Magma Mech: a stomping mech with flamethrower arms."""
    red, dark = "#C0392B", "#3A3A40"
    m.shadow(1.4)
    hips = m.pivot("hips", "", (0, 0.95, 0), role="hips")
    m.part("pelvis", hips, "box", (0.6, 0.22, 0.4), (0, 0, 0), dark)
    for side, x in (("L", -0.24), ("R", 0.24)):
        leg = m.pivot("leg" + side, hips, (x, -0.05, 0), role="leg" + side)
        m.part("thigh" + side, leg, "box", (0.24, 0.5, 0.3), (0, -0.28, 0), red)
        m.part("foot" + side, leg, "box", (0.32, 0.14, 0.48), (0, -0.82, 0.06), dark)
        m.part("shin" + side, leg, "cylinder", (0.2, 0.34, 0.2), (0, -0.6, 0), STEEL)
    spine = m.pivot("spine", hips, (0, 0.12, 0), role="spine")
    m.part("hull", spine, "box", (0.9, 0.6, 0.7), (0, 0.34, 0), red)
    m.part("cockpit", spine, "box", (0.5, 0.22, 0.06), (0, 0.44, 0.36), "#FFB347", outline=False)
    m.part("vent", spine, "box", (0.6, 0.12, 0.3), (0, 0.7, -0.1), dark)
    for x in (-0.2, 0.2):
        m.part("exhaust", spine, "cylinder", (0.12, 0.3, 0.12), (x, 0.84, -0.28), STEEL)
    head = m.pivot("head", spine, (0, 0.64, 0.1), role="head")
    m.part("sensor", head, "sphere", (0.22, 0.16, 0.22), (0, 0.06, 0.1), "#FFD24A", outline=False)
    for side, x in (("L", -0.56), ("R", 0.56)):
        arm = m.pivot("arm" + side, spine, (x, 0.46, 0), (-80, 0, 0), role="arm" + side)
        m.part("arm" + side + "Box", arm, "box", (0.24, 0.5, 0.26), (0, -0.26, 0), dark)
        m.part("nozzle" + side, arm, "cylinder", (0.2, 0.2, 0.2), (0, -0.58, 0), STEEL)
        m.part("flame" + side, arm, "sphere", (0.12, 0.12, 0.12), (0, -0.7, 0), "#FF8C1A", outline=False)
    gun = m.pivot("gun", spine, (0, 0.34, 0.4), role="gun")
    m.part("grill", gun, "box", (0.3, 0.08, 0.04), (0, -0.06, 0), STEEL)


def volt(m):
    """Volt: a floating tesla robot with spinning rings."""
    m.shadow(0.9)
    hips = m.pivot("hips", "", (0, 1.0, 0), role="hips")
    m.part("core", hips, "sphere", (0.56, 0.56, 0.56), (0, 0, 0), "#3A6EA5")
    m.part("band", hips, "cylinder", (0.6, 0.1, 0.6), (0, 0, 0), "#E0E6EE")
    m.part("eye", hips, "sphere", (0.22, 0.16, 0.1), (0, 0.06, 0.25), "#7FF7FF", outline=False)
    m.part("pupil", hips, "sphere", (0.08, 0.08, 0.04), (0, 0.06, 0.3), "#0A2A4A", outline=False)
    rings = m.pivot("rings", hips, (0, 0, 0), role="spin")
    m.part("ring", rings, "cylinder", (0.9, 0.04, 0.9), (0, -0.05, 0), "#5FF3FF", rot=(20, 0, 0), outline=False)
    m.part("ring", rings, "cylinder", (0.8, 0.04, 0.8), (0, 0.05, 0), "#A0FFFF", rot=(-25, 0, 30), outline=False)
    head = m.pivot("head", hips, (0, 0.28, 0), role="head")
    m.part("coil", head, "cylinder", (0.1, 0.3, 0.1), (0, 0.16, 0), "#B87333")
    m.part("coilRing", head, "cylinder", (0.2, 0.04, 0.2), (0, 0.12, 0), "#B87333")
    m.part("spark", head, "sphere", (0.16, 0.16, 0.16), (0, 0.36, 0), "#E0FFFF", outline=False)
    for side, x in (("L", -0.36), ("R", 0.36)):
        arm = m.pivot("arm" + side, hips, (x, 0, 0), (0, 0, 20 if side == "L" else -20), role="arm" + side)
        m.part("claw" + side, arm, "capsule", (0.12, 0.36, 0.12), (0, -0.16, 0), "#E0E6EE")
    gun = m.pivot("gun", hips, (0, 0.06, 0.3), role="gun")
    m.part("lens", gun, "cylinder", (0.1, 0.04, 0.1), (0, 0, 0), "#C8FFFF", rot=(90, 0, 0), outline=False)


def sniper_cat(m):
    """Whiskers: a rooftop sniper cat with a long rifle."""
    fur = "#9A9A9E"
    m.shadow(0.8)
    hips, spine, head, arms, legs = biped(m, "#4E6B3A", "#3E4F2E", fur, "#2E2418", height=0.85)
    for side, x in (("L", -0.14), ("R", 0.14)):
        m.part("ear" + side, head, "cone", (0.14, 0.2, 0.08), (x, 0.44, 0), fur)
        m.part("earIn" + side, head, "cone", (0.08, 0.12, 0.04), (x, 0.42, 0.03), "#F2A0B0", outline=False)
    m.part("muzzle", head, "sphere", (0.22, 0.14, 0.14), (0, 0.14, 0.2), WHITE)
    m.part("nose", head, "sphere", (0.06, 0.04, 0.04), (0, 0.18, 0.27), "#E86A8A", outline=False)
    m.part("beret", head, "cylinder", (0.4, 0.08, 0.4), (0.04, 0.42, -0.04), "#8A2430", rot=(0, 0, 10))
    tail = m.pivot("tail", hips, (0, 0, -0.16), (-60, 0, 0), role="tail")
    m.part("tailFur", tail, "capsule", (0.08, 0.56, 0.08), (0, 0.26, 0), fur)
    gun = m.pivot("gun", spine, (0.12, 0.3, 0.3), role="gun")
    m.part("stock", gun, "box", (0.1, 0.14, 0.3), (0, -0.02, -0.06), "#7A4A2A")
    m.part("rifle", gun, "cylinder", (0.05, 0.9, 0.05), (0, 0.02, 0.5), DARK, rot=(90, 0, 0))
    m.part("scope", gun, "cylinder", (0.08, 0.24, 0.08), (0, 0.1, 0.1), BLACK, rot=(90, 0, 0))


PARTNERS = [war_dog, bruno, fire_bird, mech, volt, sniper_cat]


def partner(pid):
    m = Model(f"friend{pid + 1}", "partner", f"friendModel/friend{pid + 1}")
    PARTNERS[pid](m)
    return m


# ---------------------------------------------------------------- enemies

ZOMBIE_SKINS = [
    # skin, shirt, trousers, extra
    ("#8BC34A", "#4A78B0", "#6B4A2E", None),
    ("#8FA3B8", "#B03A2E", "#3A3A4A", "bald"),
    ("#C5D86D", "#E67E22", "#34495E", "hardhat"),
    ("#A98BC8", "#22252B", "#22252B", "tie"),
]


def zombie(m, skin, shirt, trousers, extra, height=1.0, width=1.0, eyes="#FF3030"):
    """A shambling zombie with arms held out in front."""
    s = height
    m.shadow(0.9 * width)
    hips = m.pivot("hips", "", (0, 0.7 * s, 0), role="hips")
    m.part("pelvis", hips, "box", (0.44 * width, 0.22, 0.3 * width), (0, 0, 0), trousers)
    for side, x in (("L", -0.13), ("R", 0.13)):
        leg = m.pivot("leg" + side, hips, (x * width, -0.06, 0), role="leg" + side)
        m.part("thigh" + side, leg, "capsule", (0.19, 0.5 * s, 0.19), (0, -0.26 * s, 0), trousers)
        m.part("foot" + side, leg, "box", (0.2, 0.12, 0.3), (0, -0.58 * s, 0.04), shade(skin, 0.7))
    spine = m.pivot("spine", hips, (0, 0.1, 0), (14, 0, 0), role="spine")
    m.part("torso", spine, "box", (0.54 * width, 0.5 * s, 0.32 * width), (0, 0.26 * s, 0), shirt)
    m.part("rip", spine, "box", (0.2, 0.16, 0.04), (0.1, 0.2 * s, 0.16 * width), skin, outline=False)
    head = m.pivot("head", spine, (0, 0.54 * s, 0.02), (0, 0, 8), role="head")
    m.part("skull", head, "sphere", (0.46, 0.48, 0.44), (0, 0.2, 0), skin)
    for side, x in (("L", -0.1), ("R", 0.1)):
        m.part("eye" + side, head, "sphere", (0.09, 0.09, 0.04), (x, 0.24, 0.2), eyes, outline=False)
    m.part("mouth", head, "box", (0.2, 0.05, 0.03), (0, 0.09, 0.21), "#3A1010", outline=False)
    if extra == "hardhat":
        m.part("hat", head, "sphere", (0.5, 0.3, 0.5), (0, 0.36, 0), "#F1C40F")
    elif extra == "tie":
        m.part("tie", spine, "box", (0.08, 0.28, 0.03), (0, 0.32 * s, 0.17 * width), "#B03A2E", outline=False)
    elif extra == "bald":
        m.part("stitch", head, "box", (0.04, 0.04, 0.3), (0.0, 0.44, 0.0), "#3A1010", outline=False)
    else:
        m.part("hair", head, "sphere", (0.46, 0.2, 0.42), (0, 0.38, -0.03), "#4A3A2A")
    for side, x in (("L", -0.34), ("R", 0.34)):
        arm = m.pivot("arm" + side, spine, (x * width, 0.44 * s, 0.02), (-85, 0, 0), role="arm" + side)
        m.part("sleeve" + side, arm, "capsule", (0.16, 0.42, 0.16), (0, -0.2, 0), shade(shirt, 0.85))
        m.part("hand" + side, arm, "sphere", (0.15, 0.15, 0.15), (0, -0.44, 0), skin)
    return hips, spine, head


def zombie_skin(i):
    skin, shirt, trousers, extra = ZOMBIE_SKINS[i]
    m = Model(f"zombie{i + 1}", "enemy", f"EnemyModel/zombie{i + 1}")
    zombie(m, skin, shirt, trousers, extra)
    return m


def special(eid):
    m = Model(f"enemy{eid}", "enemy", f"EnemyModel/enemy{eid}")
    if eid == 101:  # small runner imps that come in a pack of nine
        zombie(m, "#E0603A", "#5A2A1A", "#3A2418", None, height=0.75, width=0.8, eyes="#FFF04A")
        m.part("hornL", "head", "cone", (0.08, 0.18, 0.08), (-0.13, 0.46, 0), "#F4E8C8", rot=(0, 0, 20))
        m.part("hornR", "head", "cone", (0.08, 0.18, 0.08), (0.13, 0.46, 0), "#F4E8C8", rot=(0, 0, -20))
    elif eid == 102:  # skeletons that rise in a ring of fourteen
        zombie(m, "#EDE6D2", "#EDE6D2", "#CFC6AE", "bald", eyes="#40C0FF")
        for y in (0.14, 0.26, 0.38):
            m.part("rib", "spine", "box", (0.58, 0.04, 0.34), (0, y, 0.01), "#6A6458", outline=False)
    elif eid in (103, 1032):  # an armoured riot zombie with a shield; the second variant is heavier
        heavy = eid == 1032
        m = Model("enemy103_2" if heavy else "enemy103", "enemy",
                  "EnemyModel/enemy103_2" if heavy else "EnemyModel/enemy103")
        zombie(m, "#7FA05A", "#2C3E50", "#1F2A36", None, height=1.15 if heavy else 1.05, width=1.3)
        m.part("helmet", "head", "sphere", (0.54, 0.34, 0.52), (0, 0.36, 0), "#34495E")
        m.part("visor", "head", "box", (0.4, 0.12, 0.05), (0, 0.26, 0.24), "#85C1E9", outline=False)
        m.part("shield", "armL", "box", (0.6, 0.08, 0.9 if heavy else 0.7), (0.15, -0.42, 0.1),
               "#95A5A6" if heavy else "#5D6D7E")
        if heavy:
            for x in (-0.3, 0.3):
                m.part("spike", "spine", "cone", (0.12, 0.24, 0.12), (x, 0.56, 0), STEEL)
    else:  # 104: a fast zombie hound
        m.shadow(1.1)
        hips = m.pivot("hips", "", (0, 0.55, 0), role="hips")
        m.part("body", hips, "capsule", (0.4, 0.9, 0.36), (0, 0, 0), "#6B7A4A", rot=(90, 0, 0))
        m.part("ribs", hips, "box", (0.3, 0.1, 0.4), (0, 0.18, 0.05), "#D8CFB0", outline=False)
        for name, x, z, ph in (("legFL", -0.13, 0.28, 0), ("legFR", 0.13, 0.28, 0.5),
                               ("legBL", -0.13, -0.28, 0.5), ("legBR", 0.13, -0.28, 0)):
            leg = m.pivot(name, hips, (x, -0.06, z), role="leg", phase=ph)
            m.part("paw", leg, "capsule", (0.13, 0.5, 0.13), (0, -0.24, 0), "#4E5A36")
        head = m.pivot("head", hips, (0, 0.14, 0.48), role="head")
        m.part("skull", head, "sphere", (0.36, 0.32, 0.4), (0, 0.04, 0), "#6B7A4A")
        m.part("jaw", head, "box", (0.24, 0.1, 0.3), (0, -0.1, 0.2), "#3A1010")
        for x in (-0.07, 0.07):
            m.part("fang", head, "cone", (0.04, 0.08, 0.04), (x, -0.08, 0.32), WHITE, rot=(180, 0, 0), outline=False)
            m.part("eye", head, "sphere", (0.07, 0.07, 0.04), (x * 1.3, 0.1, 0.19), "#FF3030", outline=False)
        tail = m.pivot("tail", hips, (0, 0.08, -0.46), (-30, 0, 0), role="tail")
        m.part("tailBone", tail, "capsule", (0.06, 0.36, 0.06), (0, 0.16, 0), "#4E5A36")
    return m


def spider(m, scale, body, belly, legc, eyes, size_name):
    """A spider: a round abdomen, a head with clustered eyes and eight jointed legs."""
    s = scale
    m.shadow(2.2 * s)
    hips = m.pivot("hips", "", (0, 0.7 * s, 0), role="hips")
    m.part("abdomen", hips, "sphere", (1.3 * s, 1.0 * s, 1.5 * s), (0, 0.15 * s, -0.7 * s), body)
    m.part("mark", hips, "sphere", (0.5 * s, 0.2 * s, 0.6 * s), (0, 0.62 * s, -0.75 * s), belly, outline=False)
    m.part("thorax", hips, "sphere", (0.8 * s, 0.6 * s, 0.8 * s), (0, 0, 0.15 * s), body)
    head = m.pivot("head", hips, (0, 0.05 * s, 0.55 * s), role="head")
    m.part("face", head, "sphere", (0.55 * s, 0.45 * s, 0.4 * s), (0, 0, 0), shade(body, 1.15))
    for i, (x, y) in enumerate(((-0.12, 0.1), (0.12, 0.1), (-0.22, 0.02), (0.22, 0.02), (-0.06, 0.18), (0.06, 0.18))):
        d = 0.12 if i < 2 else 0.07
        m.part("eye", head, "sphere", (d * s, d * s, d * 0.6 * s), (x * s, y * s, 0.18 * s), eyes, outline=False)
    for x in (-0.1, 0.1):
        m.part("fang", head, "cone", (0.08 * s, 0.25 * s, 0.08 * s), (x * s, -0.2 * s, 0.14 * s), WHITE,
               rot=(160, 0, 0))
    for i in range(8):
        side = -1 if i < 4 else 1
        k = i % 4
        # Right legs reach along +x, left ones along -x; front legs sweep forward, back ones backward.
        spread = 35 - 23 * k
        yaw = -spread if side > 0 else 180 + spread
        z = (0.35 - 0.22 * k) * s
        ph = (k % 2) * 0.5 + (0.25 if side > 0 else 0)
        leg = m.pivot(f"leg{i}", hips, (side * 0.3 * s, 0, z), (0, yaw, 0),
                      role="crawl", phase=ph)
        # The leg reaches out along local +x then bends down to the ground.
        m.part("upper", leg, "capsule", (0.14 * s, 0.8 * s, 0.14 * s), (0.32 * s, 0.22 * s, 0), legc, rot=(0, 0, -60))
        m.part("lower", leg, "capsule", (0.11 * s, 0.9 * s, 0.11 * s), (0.78 * s, -0.22 * s, 0), shade(legc, 0.8),
               rot=(0, 0, 30))
    return m


def fat_brute(m):
    """1002: a huge fat brute with a cleaver."""
    skin, cloth = "#9CB86A", "#6A4A8A"
    m.shadow(2.6)
    hips = m.pivot("hips", "", (0, 1.1, 0), role="hips")
    m.part("pants", hips, "box", (1.2, 0.4, 0.8), (0, 0, 0), cloth)
    for side, x in (("L", -0.36), ("R", 0.36)):
        leg = m.pivot("leg" + side, hips, (x, -0.1, 0), role="leg" + side)
        m.part("thigh" + side, leg, "capsule", (0.44, 0.9, 0.44), (0, -0.45, 0), skin)
        m.part("foot" + side, leg, "box", (0.46, 0.2, 0.6), (0, -0.92, 0.1), shade(skin, 0.6))
    spine = m.pivot("spine", hips, (0, 0.15, 0), (8, 0, 0), role="spine")
    m.part("belly", spine, "sphere", (1.8, 1.6, 1.5), (0, 0.6, 0.1), skin)
    m.part("navel", spine, "sphere", (0.12, 0.12, 0.05), (0, 0.5, 0.84), "#5A3A2A", outline=False)
    for y in (0.4, 0.7, 1.0):
        m.part("stitch", spine, "box", (0.5, 0.05, 0.05), (-0.4, y, 0.7), "#3A1010", rot=(0, 30, 0), outline=False)
    head = m.pivot("head", spine, (0, 1.4, 0.15), role="head")
    m.part("skull", head, "sphere", (0.6, 0.55, 0.55), (0, 0.15, 0), skin)
    for x in (-0.12, 0.12):
        m.part("eye", head, "sphere", (0.1, 0.1, 0.05), (x, 0.22, 0.25), "#FFEB3B", outline=False)
    m.part("jaw", head, "box", (0.36, 0.1, 0.06), (0, 0.0, 0.26), "#3A1010", outline=False)
    for side, x in (("L", -1.0), ("R", 1.0)):
        arm = m.pivot("arm" + side, spine, (x * 0.95, 1.05, 0), (-50, 0, -20 * x), role="arm" + side)
        m.part("arm" + side + "Fat", arm, "capsule", (0.5, 1.1, 0.5), (0, -0.5, 0), skin)
        m.part("fist" + side, arm, "sphere", (0.46, 0.46, 0.46), (0, -1.1, 0), shade(skin, 0.85))
    m.part("cleaver", "armR", "box", (0.08, 0.6, 0.9), (0, -1.35, 0.3), STEEL)
    m.part("handle", "armR", "cylinder", (0.1, 0.4, 0.1), (0, -1.15, 0), "#5A3A1E", rot=(90, 0, 0))


def great_ape(m):
    """1003: a great ape with shoulder missile launchers."""
    fur, chest = "#4A3A34", "#8A7A6A"
    m.shadow(2.8)
    hips = m.pivot("hips", "", (0, 1.1, 0), role="hips")
    m.part("rump", hips, "sphere", (1.1, 0.8, 0.9), (0, 0, -0.1), fur)
    for side, x in (("L", -0.4), ("R", 0.4)):
        leg = m.pivot("leg" + side, hips, (x, -0.1, 0), role="leg" + side)
        m.part("thigh" + side, leg, "capsule", (0.42, 0.9, 0.42), (0, -0.45, 0), fur)
        m.part("foot" + side, leg, "box", (0.4, 0.16, 0.56), (0, -0.92, 0.1), "#2A2020")
    spine = m.pivot("spine", hips, (0, 0.2, 0), (25, 0, 0), role="spine")
    m.part("chest", spine, "sphere", (1.9, 1.5, 1.2), (0, 0.75, 0), fur)
    m.part("pecs", spine, "sphere", (1.2, 0.8, 0.5), (0, 0.8, 0.45), chest)
    head = m.pivot("head", spine, (0, 1.5, 0.35), (-20, 0, 0), role="head")
    m.part("skull", head, "sphere", (0.7, 0.65, 0.65), (0, 0.15, 0), fur)
    m.part("brow", head, "box", (0.6, 0.12, 0.2), (0, 0.3, 0.24), "#2A2020")
    m.part("snout", head, "sphere", (0.46, 0.3, 0.3), (0, 0.02, 0.28), chest)
    for x in (-0.14, 0.14):
        m.part("eye", head, "sphere", (0.09, 0.08, 0.04), (x, 0.22, 0.32), "#FF4A1A", outline=False)
    for side, x in (("L", -1.0), ("R", 1.0)):
        arm = m.pivot("arm" + side, spine, (x * 1.0, 1.2, 0.1), (-20, 0, -15 * x), role="arm" + side)
        m.part("upperArm" + side, arm, "capsule", (0.5, 1.3, 0.5), (0, -0.6, 0), fur)
        m.part("fist" + side, arm, "sphere", (0.5, 0.44, 0.5), (0, -1.35, 0.05), "#2A2020")
        launcher = m.pivot("launcher" + side, spine, (x * 0.6, 1.55, -0.3))
        m.part("pod" + side, launcher, "box", (0.4, 0.3, 0.6), (0, 0, 0), "#5D6D7E")
        for dx in (-0.1, 0.1):
            m.part("tube", launcher, "cylinder", (0.12, 0.1, 0.12), (dx, 0, 0.32), "#C0392B", rot=(90, 0, 0),
                   outline=False)


def boss(eid):
    m = Model(f"enemy{eid}", "boss" if eid != 1004 else "enemy", f"EnemyModel/enemy{eid}")
    if eid == 1001:
        spider(m, 1.6, "#3A2A4A", "#E04A3A", "#2A1E36", "#FF3030", "big")
    elif eid == 1002:
        fat_brute(m)
    elif eid == 1003:
        great_ape(m)
    else:
        spider(m, 0.45, "#4A7A2A", "#E0D040", "#2E4A1A", "#FFEB3B", "small")
    return m


# ---------------------------------------------------------------- arenas

ARENAS = {
    "fight1": dict(floor="#6FAE4A", inner="#7FBF55", path="#8A7A5A", props="graveyard", sky="#2E3A4A"),
    "fight2": dict(floor="#E2C27A", inner="#EBCF8E", path="#C9A35E", props="desert", sky="#F0B060"),
    "fight3": dict(floor="#E8F0F6", inner="#F4F8FB", path="#B8C8D8", props="snow", sky="#A0C4E0"),
}


def tree(m, p, x, z, rng, crown="#3E7A34", trunk="#6B4A2E", dead=False):
    n = m.pivot("tree", p, (x, 0, z), (0, rng.uniform(0, 360), 0))
    h = rng.uniform(1.6, 2.4)
    m.part("trunk", n, "cylinder", (0.3, h, 0.3), (0, h / 2, 0), trunk)
    if dead:
        m.part("branch", n, "cylinder", (0.12, 0.9, 0.12), (0.25, h * 0.8, 0), trunk, rot=(0, 0, -45))
        m.part("branch", n, "cylinder", (0.1, 0.7, 0.1), (-0.2, h * 0.9, 0), trunk, rot=(0, 0, 40))
    else:
        m.part("crown", n, "sphere", (1.6, 1.4, 1.6), (0, h + 0.4, 0), crown)


def pine(m, p, x, z, rng, snowy):
    n = m.pivot("pine", p, (x, 0, z))
    h = rng.uniform(0.9, 1.3)
    m.part("trunk", n, "cylinder", (0.25, 0.6, 0.25), (0, 0.3, 0), "#6B4A2E")
    for i, w in enumerate((1.6, 1.2, 0.8)):
        m.part("needles", n, "cone", (w * h, 1.1 * h, w * h), (0, 0.9 + i * 0.6 * h, 0), "#2E6A4A")
        if snowy:
            m.part("snowTip", n, "cone", (w * h * 0.55, 0.5 * h, w * h * 0.55), (0, 1.2 + i * 0.6 * h, 0), WHITE)


def rock(m, p, x, z, rng, color="#8A8A8A", snow=False):
    n = m.pivot("rock", p, (x, 0, z), (0, rng.uniform(0, 360), 0))
    s = rng.uniform(0.6, 1.2)
    m.part("stone", n, "sphere", (1.2 * s, 0.8 * s, 1.0 * s), (0, 0.25 * s, 0), color)
    m.part("stone", n, "sphere", (0.6 * s, 0.5 * s, 0.6 * s), (0.5 * s, 0.15 * s, 0.2 * s), shade(color, 0.85))
    if snow:
        m.part("snowCap", n, "sphere", (1.0 * s, 0.3 * s, 0.85 * s), (0, 0.58 * s, 0), WHITE)


def tombstone(m, p, x, z, rng, facing):
    n = m.pivot("tomb", p, (x, 0, z), (rng.uniform(-8, 8), facing, rng.uniform(-6, 6)))
    m.part("slab", n, "box", (0.7, 0.8, 0.18), (0, 0.4, 0), "#9AA0A6")
    m.part("top", n, "cylinder", (0.7, 0.18, 0.7), (0, 0.8, 0), "#9AA0A6", rot=(90, 0, 0))
    m.part("cross", n, "box", (0.3, 0.06, 0.02), (0, 0.55, 0.1), "#6A7076", outline=False)
    m.part("mound", n, "sphere", (0.8, 0.2, 1.2), (0, 0.02, 0.6), "#5A8A3A", outline=False)


def fence(m, p, x, z, facing, wood="#8A5A2E", iron=False):
    n = m.pivot("fence", p, (x, 0, z), (0, facing, 0))
    post = "#2A2A2E" if iron else wood
    for dx in (-0.9, 0, 0.9):
        if iron:
            m.part("bar", n, "cylinder", (0.08, 1.2, 0.08), (dx, 0.6, 0), post)
            m.part("spike", n, "cone", (0.14, 0.2, 0.14), (dx, 1.28, 0), post)
        else:
            m.part("post", n, "box", (0.16, 1.0, 0.16), (dx, 0.5, 0), post)
    m.part("rail", n, "box", (2.0, 0.1, 0.08), (0, 0.75, 0), post)
    m.part("rail", n, "box", (2.0, 0.1, 0.08), (0, 0.35, 0), post)


def cactus(m, p, x, z, rng):
    n = m.pivot("cactus", p, (x, 0, z), (0, rng.uniform(0, 360), 0))
    h = rng.uniform(1.4, 2.2)
    c = "#3E8A3E"
    m.part("stem", n, "capsule", (0.4, h, 0.4), (0, h / 2, 0), c)
    m.part("arm", n, "capsule", (0.26, 0.7, 0.26), (0.34, h * 0.55, 0), c)
    m.part("elbow", n, "capsule", (0.24, 0.3, 0.5), (0.2, h * 0.38, 0), c, rot=(0, 0, 90))
    m.part("flower", n, "sphere", (0.16, 0.1, 0.16), (0, h, 0), "#FF6A8A", outline=False)


def house(m, p, x, z, facing, rng):
    n = m.pivot("house", p, (x, 0, z), (0, facing, 0))
    w = rng.uniform(2.0, 2.8)
    walls = rng.choice(["#D9A066", "#E0B080", "#C88A5A"])
    m.part("walls", n, "box", (w, 1.8, 1.8), (0, 0.9, 0), walls)
    m.part("roof", n, "box", (w + 0.3, 0.18, 2.1), (0, 1.85, 0), "#8A5A3A")
    m.part("door", n, "box", (0.5, 0.9, 0.05), (0, 0.45, 0.91), "#5A3A2A", outline=False)
    m.part("window", n, "box", (0.4, 0.4, 0.05), (w / 3, 1.1, 0.91), "#3A5A7A", outline=False)
    m.part("beam", n, "cylinder", (0.1, 0.6, 0.1), (-w / 3, 1.55, 1.0), "#6B4A2E", rot=(90, 0, 0))


def barrel(m, p, x, z):
    n = m.pivot("barrel", p, (x, 0, z))
    m.part("staves", n, "cylinder", (0.6, 0.8, 0.6), (0, 0.4, 0), "#9A6A3A")
    m.part("hoop", n, "cylinder", (0.64, 0.06, 0.64), (0, 0.62, 0), DARK)


def fort_wall(m, p, x, z, facing):
    n = m.pivot("wall", p, (x, 0, z), (0, facing, 0))
    m.part("logs", n, "box", (2.6, 1.5, 0.5), (0, 0.75, 0), "#8A6A4A")
    for dx in (-1.0, 0.0, 1.0):
        m.part("merlon", n, "box", (0.5, 0.4, 0.5), (dx, 1.7, 0), "#7A5A3A")
        m.part("snow", n, "box", (0.56, 0.1, 0.56), (dx, 1.95, 0), WHITE, outline=False)


def snowman(m, p, x, z, facing):
    n = m.pivot("snowman", p, (x, 0, z), (0, facing, 0))
    m.part("base", n, "sphere", (0.9, 0.8, 0.9), (0, 0.4, 0), WHITE)
    m.part("middle", n, "sphere", (0.65, 0.6, 0.65), (0, 1.0, 0), WHITE)
    m.part("head", n, "sphere", (0.45, 0.45, 0.45), (0, 1.45, 0), WHITE)
    m.part("carrot", n, "cone", (0.08, 0.24, 0.08), (0, 1.45, 0.28), "#FF8A1A", rot=(90, 0, 0))
    m.part("hat", n, "cylinder", (0.34, 0.3, 0.34), (0, 1.75, 0), DARK)


def arena(name):
    a = ARENAS[name]
    m = Model(name, "scenery", f"ArenaModel/{name}")
    rng = random.Random(sum(map(ord, name)))
    floor = m.pivot("floor", "")
    m.part("ground", floor, "cylinder", (34, 0.2, 34), (0, -0.1, 0), a["floor"], outline=False)
    m.part("field", floor, "cylinder", (22, 0.2, 22), (0, -0.09, 0), a["inner"], outline=False)
    m.part("centre", floor, "cylinder", (3.2, 0.2, 3.2), (0, -0.08, 0), a["path"], outline=False)
    # Patches on the field so the ground does not read as one flat plate.
    for i in range(10):
        ang = rng.uniform(0, 2 * math.pi)
        r = rng.uniform(4, 10)
        d = rng.uniform(1.0, 2.2)
        m.part("patch", floor, "cylinder", (d, 0.2, d * 0.8), (math.cos(ang) * r, -0.085, math.sin(ang) * r),
               shade(a["inner"], 0.92), outline=False)
    ring = m.pivot("scenery", "")
    count = 22
    for i in range(count):
        ang = 2 * math.pi * (i + rng.uniform(-0.2, 0.2)) / count
        r = rng.uniform(13.0, 15.5)
        x, z = math.cos(ang) * r, math.sin(ang) * r
        facing = -math.degrees(ang) - 90  # props face the centre
        pick = i % 4
        if a["props"] == "graveyard":
            [lambda: tree(m, ring, x, z, rng, crown="#2E5A34", dead=(i % 8 == 0)),
             lambda: tombstone(m, ring, x * 0.92, z * 0.92, rng, facing),
             lambda: fence(m, ring, x, z, facing + 90, iron=True),
             lambda: rock(m, ring, x, z, rng)][pick]()
        elif a["props"] == "desert":
            [lambda: cactus(m, ring, x, z, rng),
             lambda: house(m, ring, x * 1.08, z * 1.08, facing, rng) if i % 8 == 1 else barrel(m, ring, x, z),
             lambda: fence(m, ring, x, z, facing + 90),
             lambda: rock(m, ring, x, z, rng, color="#C08A5A")][pick]()
        else:
            [lambda: pine(m, ring, x, z, rng, snowy=True),
             lambda: fort_wall(m, ring, x * 1.05, z * 1.05, facing + 90),
             lambda: snowman(m, ring, x * 0.95, z * 0.95, facing) if i % 8 == 2 else pine(m, ring, x, z, rng, True),
             lambda: rock(m, ring, x, z, rng, color="#8A96A0", snow=True)][pick]()
    return m


# ---------------------------------------------------------------- output

def all_models():
    models = [hero(level) for level in range(1, 37)]
    models += [partner(pid) for pid in range(len(PARTNERS))]
    models += [zombie_skin(i) for i in range(len(ZOMBIE_SKINS))]
    models += [special(e) for e in (101, 102, 103, 1032, 104)]
    models += [boss(e) for e in (1001, 1002, 1003, 1004)]
    models += [arena(n) for n in ARENAS]
    return models


def main():
    os.makedirs(ROOT, exist_ok=True)
    models = all_models()
    names = []
    for m in models:
        with open(os.path.join(ROOT, m.name + ".json"), "w", encoding="utf-8") as out:
            json.dump(m.to_json(), out, ensure_ascii=False, separators=(",", ":"))
            out.write("\n")
        names.append(m.name + ".json")
    with open(os.path.join(ROOT, "index.json"), "w", encoding="utf-8") as out:
        json.dump({"models": names}, out, indent=1)
        out.write("\n")
    print(f"wrote {len(models)} models to {os.path.normpath(ROOT)}")


if __name__ == "__main__":
    main()
