#!/usr/bin/env python3
"""Writes the finger and line animations of the stage 1 to 4 drawing hints.

The hint node sits at the top view's camera position plus the stage's offset for the
design screen (key "1"); each path below is the drawn line of the stage's solution as
the top view shows it at 720 x 1280, in pixels from the screen centre (x right, y up).
tests/presentation/TutorialPlacementTest.cpp checks that the paths still land on the
anchors; rerun this after changing a board or the camera framing.

usage: tools/scripts/tutorial_anims.py [assets/Anim]
"""
import json
import math
import os
import sys

DOTS = 16  # dots per line object, "D0".."D15"

# Top view camera position (x, y) and offset of key "1", per stage.
NODE = {
    1: ((-5.0, 92.38), (-7, -15)),
    2: ((-5.0, 92.38), (25, -10)),
    3: ((-5.0, 92.38), (20, 47)),
    4: ((-5.0, 107.77), (-35, 45)),
}


def straight(a, b):
    return lambda s: (a[0] + (b[0] - a[0]) * s, a[1] + (b[1] - a[1]) * s)


def arc(corner, radius, from_deg, to_deg):
    def at(s):
        ang = math.radians(from_deg + (to_deg - from_deg) * s)
        return (corner[0] + radius * math.cos(ang), corner[1] + radius * math.sin(ang))
    return at


# The strokes of each stage's solution, anchor to anchor.
STROKES = {
    # Bottom to top across the middle tile.
    1: [straight((0.0, 0.0), (0.0, 120.4))],
    # Left edge round to the top edge, about the tile's top left corner.
    2: [arc((-60.2, 0.0), 60.2, -90, 0)],
    # Right edge round to the top edge, about the top right corner.
    3: [arc((60.2, 0.0), 60.2, -90, -180)],
    # Two areas: bottom to left about the bottom left corner, then right to top.
    4: [arc((-103.1, 103.1), 51.6, 0, 90), arc((0.0, -103.1), 51.6, -90, -180)],
}

LENGTH = 2.6  # seconds of one pass of a hint
MOVE = (0.12, 0.72)  # part of the pass in which the finger draws
FADE = 0.9  # the finger and the line vanish here and the pass starts over


def r(v):
    return round(v, 2)


def stage_path(stage):
    """Points along the strokes in the hint node's space, with their normalised times."""
    (cx, cy), (ox, oy) = NODE[stage]
    nx, ny = cx + ox, cy + oy
    strokes = STROKES[stage]
    gap = 0.08 if len(strokes) > 1 else 0.0
    span = (MOVE[1] - MOVE[0] - gap * (len(strokes) - 1)) / len(strokes)
    out = []
    for k, stroke in enumerate(strokes):
        t0 = MOVE[0] + k * (span + gap)
        pts = []
        for i in range(9):
            s = i / 8
            x, y = stroke(s)
            pts.append((t0 + span * s, x - nx, y - ny))
        out.append(pts)
    return out


def curve(prop, keys, path=None, interp="linear"):
    c = {"property": prop, "interpolation": interp, "keys": [[r(t), r(v)] for t, v in keys]}
    if path is not None:
        c["path"] = path
    return c


def finger_state(stage):
    strokes = stage_path(stage)
    xs, ys = [], []
    first = strokes[0][0]
    xs.append((0.0, first[1]))
    ys.append((0.0, first[2]))
    for pts in strokes:
        for t, x, y in pts:
            xs.append((t, x))
            ys.append((t, y))
    last = strokes[-1][-1]
    xs.append((1.0, last[1]))
    ys.append((1.0, last[2]))
    # Between strokes the finger jumps to the next start: make that a step.
    xs = dedupe(xs)
    ys = dedupe(ys)
    press = [(0.0, 1.25), (MOVE[0], 1.0), (FADE - 0.06, 1.0), (FADE, 0.0), (1.0, 0.0)]
    return {
        "name": "S%d" % stage,
        "length": LENGTH,
        "loop": True,
        "curves": [
            curve("active", [(0, 1), (1, 1)], "Hand", "step"),
            curve("localPosition.x", xs, "Hand"),
            curve("localPosition.y", ys, "Hand"),
            curve("localScale.x", press, "Hand", "smooth"),
            curve("localScale.y", press, "Hand", "smooth"),
        ],
    }


def dedupe(keys):
    out = []
    for t, v in keys:
        if out and t <= out[-1][0]:
            t = out[-1][0] + 0.005
        out.append((t, v))
    return out


def line_state(stage):
    strokes = stage_path(stage)
    samples = []
    per = DOTS // len(strokes)
    for k, pts in enumerate(strokes):
        count = per if k < len(strokes) - 1 else DOTS - per * (len(strokes) - 1)
        for i in range(count):
            s = i / (count - 1)
            # Interpolate along the 9 sampled points.
            f = s * 8
            j = min(int(f), 7)
            u = f - j
            a, b = pts[j], pts[j + 1]
            samples.append(tuple(a[n] + (b[n] - a[n]) * u for n in range(3)))
    curves = []
    for i, (t, x, y) in enumerate(samples):
        path = "D%d" % i
        curves.append(curve("localPosition.x", [(0, x), (1, x)], path))
        curves.append(curve("localPosition.y", [(0, y), (1, y)], path))
        curves.append(curve("active", [(0, 0), (max(t, 0.01), 1), (FADE, 0)], path, "step"))
    return {"name": "S%d" % stage, "length": LENGTH, "loop": True, "curves": curves}


def hidden_state(paths):
    return {
        "name": "Hidden",
        "length": 1.0,
        "loop": True,
        "curves": [curve("active", [(0, 0), (1, 0)], p, "step") for p in paths],
    }


def controller(name, states, hidden):
    params = [{"name": "S%dFlg" % n, "type": "trigger"} for n in range(1, 5)]
    params.append({"name": "EndFlg", "type": "trigger"})
    transitions = [
        {"from": "Any State", "to": "S%d" % n, "conditions": [{"trigger": "S%dFlg" % n}],
         "canTransitionToSelf": True}
        for n in range(1, 5)
    ]
    # Listed last: a start and an end in the same frame end hidden, and an end while
    # hidden is used up rather than left waiting for the next start.
    transitions.append({"from": "Any State", "to": "Hidden", "conditions": [{"trigger": "EndFlg"}],
                        "canTransitionToSelf": True})
    return {
        "name": name,
        "parameters": params,
        "layers": [{"name": "Base Layer", "defaultState": "Hidden",
                    "states": [hidden] + states, "transitions": transitions}],
    }


def write(folder, name, data):
    path = os.path.join(folder, name + ".json")
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(__file__), "..", "..", "assets", "Anim")
    finger = controller("TutorialFinger", [finger_state(n) for n in range(1, 5)], hidden_state(["Hand"]))
    line = controller("TutorialLine", [line_state(n) for n in range(1, 5)],
                      hidden_state(["D%d" % i for i in range(DOTS)]))
    write(folder, "TutorialFinger", finger)
    write(folder, "TutorialLine", line)


if __name__ == "__main__":
    main()
