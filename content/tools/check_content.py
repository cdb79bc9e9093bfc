#!/usr/bin/env python3
"""Check the conventions of the shipped content, on content the game loads.

Whether content loads at all is the game loader's to say: run
`tiletable-sim check --content DIR` for that. This script checks what the
loader does not, the conventions of the shipped levels: every item belongs to
exactly one level, no glyph shows in two levels, glyph and background
contrast, the planned board sizes, distinct backgrounds within a level, Title
Case tile names, a boy and a girl who look different, distinct seeds, an icon
table as tools/make_icons.py writes it, and interface glyphs without a
background. Prints one line per problem and a summary; exits with status 1 if
a convention is broken, 2 if the folder is not content the loader would take.
Standard library only.
"""

import argparse
import json
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
MIN_CONTRAST = 5.0
MIN_NEIGHBOUR_DISTANCE = 80
SEED_MAX = 2 ** 31 - 1
# Shipped progression: (columns, tiles per column), level by level.
PLANNED_SIZES = [(2, 2), (2, 3), (3, 2), (3, 3), (3, 4), (4, 3), (4, 3),
                 (4, 4), (4, 4), (5, 3), (5, 4), (5, 4)]


class Report:
    def __init__(self):
        self.problems = 0

    def bad(self, msg):
        self.problems += 1
        print("FAIL: " + msg)


def rgb(colour):
    return tuple(int(colour[i:i + 2], 16) for i in (1, 3, 5))


def luminance(colour):
    def channel(v):
        v /= 255.0
        return v / 12.92 if v <= 0.03928 else ((v + 0.055) / 1.055) ** 2.4
    r, g, b = (channel(v) for v in rgb(colour))
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    la, lb = sorted((luminance(a), luminance(b)), reverse=True)
    return (la + 0.05) / (lb + 0.05)


def distance(a, b):
    return sum((x - y) ** 2 for x, y in zip(rgb(a), rgb(b))) ** 0.5


def load(root, name):
    with open(os.path.join(root, name), encoding="utf-8") as f:
        return json.load(f)


def check_icons(report, icons):
    if list(icons) != sorted(icons):
        report.bad("icons.json: names are not sorted")
    for name in icons:
        if name.startswith("fa-"):
            report.bad("icons.json: %r keeps the fa- prefix" % name)
    print("icons.json: %d names, %d distinct glyphs"
          % (len(icons), len({int(c, 16) for c in icons.values()})))


def check_contrast(report, where, picture):
    c = contrast(picture["foreground"][:7], picture["background"][:7])
    if c < MIN_CONTRAST:
        report.bad("%s: contrast %.2f below %.1f" % (where, c, MIN_CONTRAST))
    return c


def check_items(report, items):
    lowest = None
    for iid, item in items.items():
        where = "item %s" % iid
        name = item["tileName"]
        if any(not w[0].isupper() and not w[0].isdigit()
               for w in re.split(r"[ -]+", name) if w):
            report.bad("%s: tileName %r is not Title Case" % (where, name))
        c = check_contrast(report, where, item)
        if lowest is None or c < lowest[0]:
            lowest = (c, iid)
    if lowest:
        print("items.json: %d items; lowest contrast %.2f (%s)"
              % (len(items), lowest[0], lowest[1]))


def check_characters(report, characters):
    for ch in characters:
        for sprite in ("genderSelectionSprite", "levelWinSprite"):
            check_contrast(report, "character %s: %s" % (ch["id"], sprite),
                           ch[sprite])
    boys = [c for c in characters if c["gender"] == "male"]
    girls = [c for c in characters if c["gender"] == "female"]
    if boys and girls:
        boy, girl = boys[0]["model"], girls[0]["model"]
        if boy["hairStyle"] == girl["hairStyle"]:
            report.bad("characters.json: the girl and the boy share a hair style")
        if boy["outfit"].lower() == girl["outfit"].lower() or \
                boy["trim"].lower() == girl["trim"].lower():
            report.bad("characters.json: the girl and the boy share outfit colours")
    print("characters.json: %d characters" % len(characters))


def check_levels(report, levels, items, icons):
    used = {}
    glyph_level = {}
    seeds = {}
    themes = set()
    for n, lv in enumerate(levels, 1):
        where = "level %d (%s)" % (n, lv["theme"])
        if lv["theme"] in themes:
            report.bad("%s: theme repeated" % where)
        themes.add(lv["theme"])
        player, enemy = lv["playerSprites"], lv["enemySprites"]
        cols, tiles = len(player), lv["columnLength"]
        if len(enemy) != cols:
            report.bad("%s: %d enemySprites for %d playerSprites"
                       % (where, len(enemy), cols))
        if n <= len(PLANNED_SIZES) and (cols, tiles) != PLANNED_SIZES[n - 1]:
            report.bad("%s: size %dx%d, planned %dx%d"
                       % ((where, cols, tiles) + PLANNED_SIZES[n - 1]))
        backgrounds = {}
        for iid in player + enemy:
            if iid in used and used[iid] != n:
                report.bad("%s: item %r already used by level %d"
                           % (where, iid, used[iid]))
            used[iid] = n
            glyph = int(icons[items[iid]["icon"]], 16)
            if glyph_level.get(glyph, n) != n:
                report.bad("%s: %r shows glyph U+%04X, shown in level %d too"
                           % (where, iid, glyph, glyph_level[glyph]))
            glyph_level.setdefault(glyph, n)
            bg = items[iid]["background"].lower()
            if bg in backgrounds:
                report.bad("%s: %r and %r share background %s"
                           % (where, backgrounds[bg], iid, bg))
            backgrounds[bg] = iid
        # Neighbouring items (side by side on a board) must not look alike.
        for row in (player, enemy):
            for a, b in zip(row, row[1:]):
                if distance(items[a]["background"][:7],
                            items[b]["background"][:7]) < MIN_NEIGHBOUR_DISTANCE:
                    report.bad("%s: neighbours %r and %r have similar backgrounds"
                               % (where, a, b))
        for key in ("boyPlayerSeed", "girlPlayerSeed"):
            s = lv[key]
            if not 1 <= s <= SEED_MAX:
                report.bad("%s: %s %d is not a positive 31-bit integer"
                           % (where, key, s))
            if s in seeds:
                report.bad("%s: %s %d already used (%s)" % (where, key, s, seeds[s]))
            seeds[s] = "%s %s" % (where, key)
    if len(levels) < len(PLANNED_SIZES):
        report.bad("levels.json: %d levels, at least %d planned"
                   % (len(levels), len(PLANNED_SIZES)))
    for iid in items:
        if iid not in used:
            report.bad("item %r is used by no level" % iid)
    print("levels.json: %d levels, %d items placed, %d distinct seeds"
          % (len(levels), len(used), len(seeds)))


def check_interface(report, interface):
    glyphs = interface["glyphs"]
    sprites = [(field, sprite) for field, value in glyphs.items()
               for sprite in (value if isinstance(value, list) else [value])]
    # The glyphs stand on cards and screens, which show through around them.
    for field, sprite in sprites:
        if sprite["background"].lower() != "#00000000":
            report.bad("interface.json: glyphs.%s: %r has background %s, not transparent"
                       % (field, sprite["icon"], sprite["background"]))
    print("interface.json: %d glyphs, %d labels"
          % (len(sprites), len(interface["labels"])))


def main(argv):
    parser = argparse.ArgumentParser(
        description=__doc__.split("\n\n")[0],
        epilog="Run `tiletable-sim check --content DIR` first: the loader "
               "decides whether the content loads, this script only checks "
               "conventions on top.")
    parser.add_argument("content_dir", nargs="?", default=os.path.join(HERE, ".."),
                        help="the content folder (default: the one beside this "
                             "script)")
    root = os.path.abspath(parser.parse_args(argv[1:]).content_dir)

    report = Report()
    try:
        icons = load(root, "icons.json")["icons"]
        items = {i["id"]: i for i in load(root, "items.json")["items"]}
        characters = load(root, "characters.json")["characters"]
        levels = load(root, "levels.json")["levels"]
        interface = load(root, "interface.json")
        check_icons(report, icons)
        check_items(report, items)
        check_characters(report, characters)
        check_levels(report, levels, items, icons)
        check_interface(report, interface)
    except (OSError, ValueError, KeyError, TypeError, AttributeError, IndexError) as e:
        print("check_content.py: %s is not content the game loads (%s: %s); "
              "`tiletable-sim check --content %s` names the problem"
              % (root, type(e).__name__, e, root), file=sys.stderr)
        return 2

    if report.problems:
        print("%d problem%s" % (report.problems, "" if report.problems == 1 else "s"))
        return 1
    print("all conventions hold")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
