#!/usr/bin/env python3
"""Lays out each stage's scenery from its pack: the pack's first prop stands once as the
stage's landmark, the others are scattered round the board (never in front of it, where
they would hide tiles in the quarter view), and a ground plane in the pack's colour lies
under everything. Goals are kept. The layout follows from the stage number, so a rerun
writes the same files.

    python3 tools/scripts/pack_scenery.py [--assets DIR] [StageNN ...]
"""
import argparse
import json
import math
import os
import random
import sys

CELL = 10.0
HALF = CELL / 2
# Props wider than a tile keep more room round them.
WIDE = {"Station": 6.0, "Bridge": 6.0, "Mesa": 5.0, "Windmill": 4.5, "Lighthouse": 4.0, "Boat": 4.5}


def clean(v):
    v = round(v, 1)
    return int(v) if v == int(v) else v


def layout(number, width, height, props):
    rng = random.Random(number * 7919)
    left, right = -width * CELL * 0.5 - HALF, width * CELL * 0.5 - HALF
    top, bottom = height * 0.5 + HALF, height * 0.5 - height * CELL + HALF
    spots = []
    # Down both sides, two lanes deep, and along the far (north) edge.
    for lane, depth in enumerate((8.0, 17.0)):
        z = top - 3 - lane * 4
        while z > bottom + 2:
            for x in (left - depth, right + depth):
                spots.append((x + rng.uniform(-1.5, 1.5), z + rng.uniform(-2.0, 2.0)))
            z -= 10 + rng.uniform(0, 4)
    x = left - 10
    while x < right + 10:
        spots.append((x + rng.uniform(-2, 2), top + 9 + rng.uniform(-1.5, 2.5)))
        x += 10 + rng.uniform(0, 3)
    rng.shuffle(spots)
    placed = []

    def free(p, room):
        return all(math.hypot(p[0] - q[0], p[1] - q[1]) >= room + r for q, r in placed)

    landmark, others = props[0], props[1:] or props[:1]
    scenery = []
    for i, p in enumerate(spots):
        kind = landmark if i == 0 else others[rng.randrange(len(others))]
        room = WIDE.get(kind, 2.8)
        if not free(p, room):
            continue
        placed.append((p, room))
        scenery.append({"kind": kind, "position": [clean(p[0]), 0, clean(p[1])]})
    ground = {"position": [clean((left + right) / 2), -0.8, clean((top + bottom) / 2)],
              "size": [clean(right - left + 60), 0, clean(top - bottom + 60)]}
    return scenery, ground


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--assets", default=os.path.join(os.path.dirname(__file__), "..", "..", "assets"))
    ap.add_argument("stages", nargs="*")
    args = ap.parse_args()
    root = args.assets
    with open(os.path.join(root, "Tables", "StagePackData.json"), encoding="utf-8") as f:
        packs = json.load(f)["sheets"][0]["list"]
    with open(os.path.join(root, "Tables", "StageDataConfig.json"), encoding="utf-8") as f:
        rows = json.load(f)["sheets"][0]["list"]
    wanted = set(args.stages)
    for n, row in enumerate(rows, start=1):
        name = row["StageName"]
        if wanted and name not in wanted:
            continue
        pack = next((p for p in packs if p["FirstStage"] <= n <= p["LastStage"]), None)
        if pack is None:
            print("%s: in no pack" % name, file=sys.stderr)
            return 1
        with open(os.path.join(root, "StageJson", name + ".json"), encoding="utf-8") as f:
            stage = json.load(f)
        path = os.path.join(root, "Prefabs", "MainGame", "BackGround", name + ".json")
        with open(path, encoding="utf-8") as f:
            background = json.load(f)
        scenery, ground = layout(n, stage["MapWidth"], stage["MapHeight"], pack["Props"])
        out = {"goals": background.get("goals", []), "ground": ground, "scenery": scenery}
        with open(path, "w", encoding="utf-8") as f:
            f.write(dump(out) + "\n")
    return 0


def dump(obj, indent=0):
    # Short lists on one line, as the other stage files are written.
    pad = "  " * indent
    if isinstance(obj, dict):
        items = ['%s  "%s": %s' % (pad, k, dump(v, indent + 1)) for k, v in obj.items()]
        return "{\n" + ",\n".join(items) + "\n" + pad + "}"
    if isinstance(obj, list):
        if all(not isinstance(v, (dict, list)) for v in obj):
            return "[" + ", ".join(json.dumps(v, ensure_ascii=False) for v in obj) + "]"
        return "[\n" + ",\n".join(pad + "  " + dump(v, indent + 1) for v in obj) + "\n" + pad + "]"
    return json.dumps(obj, ensure_ascii=False)


if __name__ == "__main__":
    sys.exit(main())
