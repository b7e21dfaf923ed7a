#!/usr/bin/env python3
"""Lists every include that runs from a lower folder of game/ to a higher one.

Folders, lowest first; a file may include its own level and any lower one.
Run from the repository root: `python3 tools/layers.py` (exit 1 when any runs up).
"""
import os
import re
import sys

# (level, path prefix); the longest matching prefix decides a file's level.
LEVELS = [
    (0, "engine/"),
    (1, "game/text."), (1, "game/content."), (1, "game/sound_recipes."),
    # The list of scene builders: names only, implemented by each mode.
    (1, "game/scenes.h"),
    # The heart and the sound player; the typewriter blips through the latter.
    (2, "game/heart/"),
    # Services, settings, the typewriter and the UI kit; the start-up config beside them.
    (3, "game/frontend/"), (3, "game/game.h"),
    (4, "game/shell/"), (4, "game/quiz/"),
    (5, "game/attacks/common/"),
    (6, "game/attacks/story/"), (6, "game/attacks/wave/"),
    (7, "game/story/"), (7, "game/arena/"),
    (8, "game/practice/"),
    # What starts the game and lists its scenes sits above every mode.
    (9, "game/game.cpp"), (9, "game/scenes.cpp"), (9, "game/sandbox/"), (9, "game/frontend/menu_scene.cpp"),
]


def level(path):
    best = None
    for lv, prefix in LEVELS:
        if path.startswith(prefix) and (best is None or len(prefix) > len(best[1])):
            best = (lv, prefix)
    return best[0] if best else None


def main():
    bad = []
    for root, _, files in os.walk("game"):
        for name in sorted(files):
            path = os.path.join(root, name)
            mine = level(path)
            with open(path, encoding="utf-8") as f:
                for n, text in enumerate(f, 1):
                    m = re.match(r'#include "((?:engine|game)/[^"]+)"', text)
                    if not m:
                        continue
                    theirs = level(m.group(1))
                    if mine is not None and theirs is not None and theirs > mine:
                        bad.append(f"{path}:{n}: level {mine} includes {m.group(1)} (level {theirs})")
    for line in bad:
        print(line)
    print(f"{len(bad)} include(s) run up")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
