#!/usr/bin/env python3
"""Writes the board content: the tile catalogue, the stage maps, the stage table, the
stage backgrounds and the field-item layouts (and one winning drawing per stage for the
board tests), and checks every stage with a route model
built from the same tile geometry (ports at the tracks' end points, the drawn lines as
anchor-to-anchor links).

    python3 tools/scripts/board_content.py [--check-only] [--assets DIR]
    python3 tools/scripts/board_content.py --catalogue-only [--assets DIR]

The stages past the first twelve were drafted by `stagetool generate` and curated by hand,
so only the catalogue is still written from here (--catalogue-only); the full run
rewrites the twelve old stages and the table.

The check enumerates every drawing (each draw area's slots filled with disjoint anchor
pairs) and follows every train: a stage must have at least one drawing that brings every
train to its goal with its crossings well apart in time, and every other drawing must lose
(derail, run off, or hit another train), never run in a circle.
"""

import argparse
import itertools
import json
import math
import os
import sys

CELL = 10.0
HALF = 5.0

# ---------------------------------------------------------------------------------------
# Tile catalogue


def line(a, b, segments=None):
    (ax, az), (bx, bz) = a, b
    length = math.hypot(bx - ax, bz - az)
    n = segments or max(1, round(length))
    return [(ax + (bx - ax) * i / n, az + (bz - az) * i / n) for i in range(n + 1)]


def arc(centre, radius, start_deg, end_deg):
    length = abs(math.radians(end_deg - start_deg)) * radius
    n = max(1, round(length))
    cx, cz = centre
    pts = []
    for i in range(n + 1):
        t = math.radians(start_deg + (end_deg - start_deg) * i / n)
        pts.append((cx + radius * math.cos(t), cz + radius * math.sin(t)))
    return pts


def chain(*parts):
    out = []
    for part in parts:
        if out and math.dist(out[-1], part[0]) < 1e-6:
            part = part[1:]
        out.extend(part)
    return out


def clean(v):
    r = round(v, 4)
    if abs(r - round(r)) < 1e-9:
        return int(round(r))
    return 0.0 + r  # no "-0.0"


def xyz(p):
    return [clean(p[0]), 0, clean(p[1])]


N, S, E, W = "North", "South", "East", "West"
MID = {N: (0, HALF), S: (0, -HALF), E: (HALF, 0), W: (-HALF, 0)}


def draw_anchors(size):
    """Anchors on the edge midpoints of the boundary cells, in the order L, R, T, B;
    along a side north to south (L, R) or west to east (T, B)."""
    out = []
    far = size * CELL - HALF
    for k in range(size):
        out.append(("Anchor_L%d" % k, (-HALF, -k * CELL), (0, k)))
    for k in range(size):
        out.append(("Anchor_R%d" % k, (far, -k * CELL), (size - 1, k)))
    for k in range(size):
        out.append(("Anchor_T%d" % k, (k * CELL, HALF), (k, 0)))
    for k in range(size):
        out.append(("Anchor_B%d" % k, (k * CELL, -far), (k, size - 1)))
    return out


def tiles():
    """The catalogue in "MapData" order: (name, type, size, tracks, exits, slots)."""
    t = []
    t.append(("Panel_Brank", "Panel", 1, [], [], 0))
    t.append(("Panel_TB", "Panel", 1, [("Track_TB", line(MID[N], MID[S]))], [], 0))
    t.append(("Panel_LR", "Panel", 1, [("Track_LR", line(MID[W], MID[E]))], [], 0))
    t.append(("Panel_RT", "Panel", 1, [("Track_RT", arc((5, 5), 5, -90, -180))], [], 0))
    t.append(("Panel_RB", "Panel", 1, [("Track_RB", arc((5, -5), 5, 90, 180))], [], 0))
    t.append(("Panel_LT", "Panel", 1, [("Track_LT", arc((-5, 5), 5, -90, 0))], [], 0))
    t.append(("Panel_LB", "Panel", 1, [("Track_LB", arc((-5, -5), 5, 90, 0))], [], 0))
    t.append(("Panel_Cross", "Panel", 1,
              [("Track_TB", line(MID[N], MID[S])), ("Track_LR", line(MID[W], MID[E]))], [], 0))
    t.append(("Draw_1x1_1Line", "DrawArea", 1, [], [], 1))
    t.append(("Draw_1x1_2Line", "DrawArea", 1, [], [], 2))
    t.append(("Draw_2x2_2Line", "DrawArea", 2, [], [], 2))
    t.append(("Draw_2x2_3Line", "DrawArea", 2, [], [], 3))
    # Large curves of radius 15 about a corner of the 2x2 block.
    t.append(("Large_RT", "Panel", 2, [("Track_RT", arc((15, 5), 15, -90, -180))],
              [(E, (1, 1)), (N, (0, 0))], 0))
    t.append(("Large_RB", "Panel", 2, [("Track_RB", arc((15, -15), 15, 90, 180))],
              [(E, (1, 0)), (S, (0, 1))], 0))
    t.append(("Large_LT", "Panel", 2, [("Track_LT", arc((-5, 5), 15, -90, 0))],
              [(W, (0, 1)), (N, (1, 0))], 0))
    t.append(("Large_LB", "Panel", 2, [("Track_LB", arc((-5, -15), 15, 90, 0))],
              [(W, (0, 0)), (S, (1, 1))], 0))
    # A scenic loop round the centre of a 3x3 block, in and out of its north-west cell.
    loop = chain(arc((-5, -5), 5, 90, 0), line((0, -5), (0, -15)), arc((5, -15), 5, 180, 270),
                 line((5, -20), (15, -20)), arc((15, -15), 5, 270, 360), line((20, -15), (20, -5)),
                 arc((15, -5), 5, 0, 90), line((15, 0), (5, 0)), arc((5, 5), 5, 270, 180))
    t.append(("Large3x3_Loop", "Panel", 3, [("Track_Loop", loop)], [(W, (0, 0)), (N, (0, 0))], 0))
    # Tiles added later go at the end: stored maps number the tiles above.
    # The same loop turned a quarter at a time, so it can hang off any side of a route.
    centre = (10, -10)
    for name, turns in (("Large3x3_Loop_NE", 1), ("Large3x3_Loop_SE", 2), ("Large3x3_Loop_SW", 3)):
        pts = [turned(p, centre, turns) for p in loop]
        t.append((name, "Panel", 3, [("Track_Loop", pts)], [port_of(p, 3)[::-1] for p in (pts[0], pts[-1])], 0))
    # Sweeping curves of radius 35 about a corner of a 4x4 block, the largest tile.
    t.append(("Large4x4_RT", "Panel", 4, [("Track_RT", arc((35, 5), 35, -90, -180))],
              [(E, (3, 3)), (N, (0, 0))], 0))
    t.append(("Large4x4_RB", "Panel", 4, [("Track_RB", arc((35, -35), 35, 90, 180))],
              [(E, (3, 0)), (S, (0, 3))], 0))
    t.append(("Large4x4_LT", "Panel", 4, [("Track_LT", arc((-5, 5), 35, -90, 0))],
              [(W, (0, 3)), (N, (3, 0))], 0))
    t.append(("Large4x4_LB", "Panel", 4, [("Track_LB", arc((-5, -35), 35, 90, 0))],
              [(W, (0, 0)), (S, (3, 3))], 0))
    return t


def turned(p, centre, quarters):
    """p turned clockwise (seen from above, north up) by quarter turns about centre."""
    dx, dz = p[0] - centre[0], p[1] - centre[1]
    for _ in range(quarters):
        dx, dz = dz, -dx
    return (centre[0] + dx, centre[1] + dz)


def catalogue_json():
    out = []
    for name, kind, size, tracks, exits, slots in tiles():
        entry = {"name": name, "type": kind, "size": size}
        if size > 1:
            span = (size - 1) * HALF
            entry["offsetPos2x2"] = [clean(span), 0, clean(-span)]
        if tracks:
            entry["tracks"] = [{"name": n, "points": [xyz(p) for p in pts]} for n, pts in tracks]
        if exits:
            entry["exits"] = [{"side": side, "offset": list(off)} for side, off in exits]
        if kind == "DrawArea":
            entry["anchors"] = [{"name": n, "position": xyz(p), "offset": list(off)}
                                for n, p, off in draw_anchors(size)]
            entry["slots"] = slots
        out.append(entry)
    return {"tiles": out}


# ---------------------------------------------------------------------------------------
# Route model

STEP = {E: (1, 0), W: (-1, 0), N: (0, -1), S: (0, 1)}
OPP = {E: W, W: E, N: S, S: N}


def port_of(point, size):
    """(cell, side) of a point on the outer edge midpoint of a tile, else None."""
    x, z = point
    far = size * CELL - HALF
    col = round(x / CELL)
    row = round(-z / CELL)
    if abs(x + HALF) < 1e-6 and abs(z + row * CELL) < 1e-6 and 0 <= row < size:
        return ((0, row), W)
    if abs(x - far) < 1e-6 and abs(z + row * CELL) < 1e-6 and 0 <= row < size:
        return ((size - 1, row), E)
    if abs(z - HALF) < 1e-6 and abs(x - col * CELL) < 1e-6 and 0 <= col < size:
        return ((col, 0), N)
    if abs(z + far) < 1e-6 and abs(x - col * CELL) < 1e-6 and 0 <= col < size:
        return ((col, size - 1), S)
    return None


def path_length(pts):
    return sum(math.dist(a, b) for a, b in zip(pts, pts[1:]))


class TileKind:
    def __init__(self, name, kind, size, tracks, slots):
        self.name, self.kind, self.size, self.slots = name, kind, size, slots
        self.links = {}  # port -> (other port, length, points)
        for _, pts in tracks:
            a, b = port_of(pts[0], size), port_of(pts[-1], size)
            assert a and b, (name, pts[0], pts[-1])
            length = path_length(pts)
            self.links[a] = (b, length, pts)
            self.links[b] = (a, length, list(reversed(pts)))
        self.anchors = {}
        if kind == "DrawArea":
            for n, p, off in draw_anchors(size):
                self.anchors[n] = (port_of(p, size), p)
                assert self.anchors[n][0][0] == off, (name, n)


KINDS = [TileKind(n, k, s, tr, sl) for n, k, s, tr, ex, sl in tiles()]
INDEX = {k.name: i for i, k in enumerate(KINDS)}

# ---------------------------------------------------------------------------------------
# Stages
#
# Cell tokens: "." blank, "|" TB, "-" LR, "RT" "RB" "LT" "LB" curves, "+" crossing,
# "D1"/"D2" 1x1 draw areas with 1/2 slots, "E2"/"E3" 2x2 draw areas with 2/3 slots,
# "BRT" "BRB" "BLT" "BLB" large curves, "LOOP" the 3x3 loop, "x" a cell covered by a
# larger tile. Anchor masks name the kept anchors of each draw area in board order.

TOKENS = {".": "Panel_Brank", "|": "Panel_TB", "-": "Panel_LR", "RT": "Panel_RT", "RB": "Panel_RB",
          "LT": "Panel_LT", "LB": "Panel_LB", "+": "Panel_Cross", "D1": "Draw_1x1_1Line",
          "D2": "Draw_1x1_2Line", "E2": "Draw_2x2_2Line", "E3": "Draw_2x2_3Line", "BRT": "Large_RT",
          "BRB": "Large_RB", "BLT": "Large_LT", "BLB": "Large_LB", "LOOP": "Large3x3_Loop"}

DIR_WORD = {N: "上", S: "下", W: "左", E: "右"}
TRAIN_COLOURS = ["青", "赤", "黄", "緑"]


class Stage:
    def __init__(self, number, idea, colour, rows, trains, anchors, coins=(), scratch=(), scenery_seed=0):
        self.number, self.idea, self.colour = number, idea, colour
        self.grid = [r.split() for r in rows]
        self.height = len(self.grid)
        self.width = len(self.grid[0])
        assert all(len(r) == self.width for r in self.grid), number
        self.trains = trains  # [((col,row) start, direction, (col,row) goal)]
        self.anchors = anchors  # per draw area in board order: set of kept anchor names
        self.coins = coins  # cells (col,row)
        self.scratch = scratch
        self.seed = scenery_seed

    @property
    def name(self):
        return "Stage%02d" % self.number

    def tile_at(self, c, r):
        tok = self.grid[r][c]
        return None if tok == "x" else KINDS[INDEX[TOKENS[tok]]]

    def placed(self):
        """(col,row,kind) for every placing cell, board order."""
        return [(c, r, self.tile_at(c, r)) for r in range(self.height) for c in range(self.width)
                if self.tile_at(c, r)]

    def cover(self):
        owner = {}
        for c, r, kind in self.placed():
            for i in range(kind.size):
                for j in range(kind.size):
                    cell = (c + j, r + i)
                    assert cell not in owner, (self.name, cell)
                    assert c + j < self.width and r + i < self.height, (self.name, cell)
                    owner[cell] = (c, r, kind)
        assert len(owner) == self.width * self.height, self.name
        return owner

    def draw_areas(self):
        return [(c, r, k) for c, r, k in self.placed() if k.kind == "DrawArea"]


def local_position(c, r, w, h):
    return (c * CELL - w * CELL * 0.5, h * 0.5 - r * CELL)


def matchings(names, slots):
    """Every set of `slots` disjoint unordered pairs of anchor names."""
    pairs = list(itertools.combinations(sorted(names), 2))
    out = []
    for combo in itertools.combinations(pairs, slots):
        used = [n for p in combo for n in p]
        if len(set(used)) == len(used):
            out.append(list(combo))
    return out


def route(stage, owner, drawing, start, direction, goal):
    """Follows one train. Returns (outcome, segments); segments are
    (resource, d_in, d_out) with distances from the start tile's middle."""
    (sc, sr) = start
    kind = stage.tile_at(sc, sr)
    assert kind and kind.name in ("Panel_TB", "Panel_LR"), (stage.name, "start must be a straight")
    along = {N: (S, N), S: (N, S), E: (W, E), W: (E, W)}[direction]
    assert ((0, 0), along[1]) in kind.links, (stage.name, "start direction off its track")
    segments = [(("cell", sc, sr), -HALF, HALF)]
    d = HALF
    cell, side = (sc, sr), along[1]
    seen = set()
    while True:
        nc = (cell[0] + STEP[side][0], cell[1] + STEP[side][1])
        if not (0 <= nc[0] < stage.width and 0 <= nc[1] < stage.height):
            return "off board", segments
        oc, orow, okind = owner[nc]
        local = (nc[0] - oc, nc[1] - orow)
        entry = (local, OPP[side])
        state = (nc, entry[1])
        if state in seen:
            return "circles", segments
        seen.add(state)
        if okind.kind == "DrawArea":
            here = [n for n, (port, _) in okind.anchors.items() if port == entry]
            lines = drawing.get((oc, orow), [])
            line_here = [ln for ln in lines if here and here[0] in ln]
            if not here or here[0] not in stage.kept[(oc, orow)] or not line_here:
                return "derails on draw area %s" % str((oc, orow)), segments
            a = here[0]
            b = line_here[0][1] if line_here[0][0] == a else line_here[0][0]
            pa, pb = okind.anchors[a][1], okind.anchors[b][1]
            length = math.dist(pa, pb)
            segments.append((("line", oc, orow, tuple(sorted((a, b)))), d, d + length, a))
            d += length
            exit_port = okind.anchors[b][0]
        else:
            if entry not in okind.links:
                return "derails at %s (%s)" % (str(nc), okind.name), segments
            exit_port, length, _ = okind.links[entry]
            res = ("cell", oc, orow) if okind.size == 1 else ("tile", oc, orow)
            if okind.size == 1 and okind.name == "Panel_Cross":
                res = ("cross", oc, orow, "TB" if entry[1] in (N, S) else "LR")
            # The lead stops at the middle of its goal tile.
            if (oc, orow) == goal and okind.size == 1:
                segments.append((res, d, d + HALF))
                return "arrives", segments
            segments.append((res, d, d + length))
            d += length
        cell = (oc + exit_port[0][0], orow + exit_port[0][1])
        side = exit_port[1]


LAG = (5.0, 20.0)  # cargo car behind the lead, distance units
CAR = 4.0
SPEED = 10.0
MARGIN = 1.0  # seconds kept free between two trains on one resource


def point_times(d, end, outcome):
    """When one train covers the point at route distance d (worst case over the lag)."""
    t_from = max(0.0, d - CAR) / SPEED
    t_to = (d + LAG[1] + CAR) / SPEED
    if outcome == "arrives" and d >= end - LAG[1] - CAR:
        t_to = math.inf  # the arrived train stands over it
    return t_from, t_to


def line_points(stage, res):
    kind = stage.tile_at(res[1], res[2])
    a, b = res[3]
    return kind.anchors[a][1], kind.anchors[b][1]


def intersection(p1, p2, q1, q2):
    """Fractions along p and q where two strokes cross, or None."""
    r = (p2[0] - p1[0], p2[1] - p1[1])
    s = (q2[0] - q1[0], q2[1] - q1[1])
    den = r[0] * s[1] - r[1] * s[0]
    if abs(den) < 1e-9:
        return None
    qp = (q1[0] - p1[0], q1[1] - p1[1])
    t = (qp[0] * s[1] - qp[1] * s[0]) / den
    u = (qp[0] * r[1] - qp[1] * r[0]) / den
    if 1e-9 < t < 1 - 1e-9 and 1e-9 < u < 1 - 1e-9:
        return t, u
    return None


def meeting_points(stage, seg_a, seg_b):
    """Route distances (on a, on b) of the places where two segments meet, or 'same'
    when the two trains would share a piece of track."""
    ra, da_in, da_out = seg_a[:3]
    rb, db_in, db_out = seg_b[:3]
    if ra == rb:
        return "same"
    if ra[0] == "cross" and rb[0] == "cross" and ra[1:3] == rb[1:3]:
        return [(da_in + HALF, db_in + HALF)]  # the tracks of a crossing meet in its middle
    if ra[0] == "line" and rb[0] == "line" and ra[1:3] == rb[1:3]:
        if set(ra[3]) & set(rb[3]):
            return "same"
        pa, pb = line_points(stage, ra), line_points(stage, rb)
        # A segment runs from the anchor where the train entered.
        hit = intersection(pa[0], pa[1], pb[0], pb[1])
        if not hit:
            return []
        ta, tb = hit
        fa = ta if seg_a[3] == ra[3][0] else 1 - ta
        fb = tb if seg_b[3] == rb[3][0] else 1 - tb
        return [(da_in + fa * (da_out - da_in), db_in + fb * (db_out - db_in))]
    return []


def conflicts(stage, runs):
    out = []
    for (i, (oa, sa)), (j, (ob, sb)) in itertools.combinations(enumerate(runs), 2):
        end_a, end_b = sa[-1][2], sb[-1][2]
        for seg_a in sa:
            for seg_b in sb:
                meet = meeting_points(stage, seg_a, seg_b)
                if meet == "same":
                    out.append((i, j, seg_a[0], "share track"))
                    continue
                for da, db in meet:
                    fa, ta = point_times(da, end_a, oa)
                    fb, tb = point_times(db, end_b, ob)
                    if fa < tb + MARGIN and fb < ta + MARGIN:
                        out.append((i, j, seg_a[0], (fa, ta), (fb, tb)))
    return out


def evaluate(stage, drawing):
    owner = stage.cover()
    runs = [route(stage, owner, drawing, s, d, g) for s, d, g in stage.trains]
    outcomes = [o for o, _ in runs]
    if any(o == "circles" for o in outcomes):
        return "circles", runs, []
    clash = conflicts(stage, runs)
    if all(o == "arrives" for o in outcomes):
        return ("clear" if not clash else "clash"), runs, clash
    return "lose", runs, clash


def all_drawings(stage):
    areas = stage.draw_areas()
    options = []
    for c, r, kind in areas:
        kept = sorted(stage.kept[(c, r)])
        options.append([((c, r), m) for m in matchings(kept, kind.slots)])
    for combo in itertools.product(*options):
        yield {cell: m for cell, m in combo}


def check(stage, verbose=False):
    problems = []
    owner = stage.cover()
    areas = stage.draw_areas()
    assert len(areas) == len(stage.anchors), (stage.name, "one anchor mask per draw area")
    stage.kept = {}
    for (c, r, kind), kept in zip(areas, stage.anchors):
        assert set(kept) <= set(kind.anchors), (stage.name, kept)
        stage.kept[(c, r)] = set(kept)
        if len(kept) < 2 * kind.slots:
            problems.append("draw area %s cannot hold %d lines" % (str((c, r)), kind.slots))
    for s, d, g in stage.trains:
        gk = stage.tile_at(*g)
        assert gk and gk.size == 1 and gk.links, (stage.name, "goal on a 1x1 track tile")
    counts = {"clear": 0, "lose": 0, "circles": 0, "clash": 0}
    clear_example = None
    for drawing in all_drawings(stage):
        outcome, runs, clash = evaluate(stage, drawing)
        counts[outcome] += 1
        if outcome == "clear" and clear_example is None:
            clear_example = drawing
        if outcome in ("circles", "clash") and verbose:
            print("  ", outcome, drawing, [o for o, _ in runs], clash[:1])
    if counts["clear"] == 0:
        problems.append("no drawing clears it")
    if counts["circles"]:
        problems.append("%d drawings send a train round in circles" % counts["circles"])
    if counts["clash"]:
        problems.append("%d drawings bring every train home but too close together" % counts["clash"])
    return problems, counts, clear_example


# ---------------------------------------------------------------------------------------
# The stages

STAGES = [
    Stage(1, "one train runs south into one draw area: draw top to bottom", "緑",
          [". . | . .",
           ". . | . .",
           ". . D1 . .",
           ". . | . .",
           ". . | . .",
           ". . | . ."],
          trains=[((2, 0), S, (2, 4))],
          anchors=[{"Anchor_L0", "Anchor_T0", "Anchor_B0"}],
          coins=[(2, 3)]),
    Stage(2, "the draw area turns the train: enter from the west, leave north", "オレンジ",
          [". . | . .",
           ". . | . .",
           ". . | . .",
           "- - D1 . .",
           ". . | . .",
           ". . | . ."],
          trains=[((0, 3), E, (2, 1))],
          anchors=[{"Anchor_L0", "Anchor_T0", "Anchor_B0"}],
          coins=[(2, 2)], scratch=[(1, 3)]),
    Stage(3, "a curve leads into the draw area; the way out is east", "白",
          [". . . . .",
           "RB - LB . .",
           "| . | . .",
           "| . D1 - -",
           "| . | . .",
           ". . | . ."],
          trains=[((0, 2), N, (4, 3))],
          anchors=[{"Anchor_T0", "Anchor_R0", "Anchor_B0"}],
          coins=[(1, 1)], scratch=[(3, 3)]),
    Stage(4, "two draw areas in a row", "ピンク",
          [". . . . . .",
           "- - D1 - - -",
           ". . | . . .",
           ". . | . . .",
           "- - D1 - - -",
           ". . | . . ."],
          trains=[((0, 1), E, (4, 4))],
          anchors=[{"Anchor_L0", "Anchor_R0", "Anchor_B0"},
                   {"Anchor_L0", "Anchor_R0", "Anchor_T0", "Anchor_B0"}],
          coins=[(2, 3)], scratch=[(3, 4)]),
    Stage(5, "a draw area with two lines: one sends the train round the loop to its goal", "緑",
          [". . RB - LB",
           ". . | . |",
           "- - D2 - LT",
           ". . | . .",
           ". . | . .",
           ". . | . ."],
          trains=[((0, 2), E, (3, 0))],
          anchors=[{"Anchor_L0", "Anchor_R0", "Anchor_T0", "Anchor_B0"}],
          coins=[(4, 1), (3, 2)]),
    Stage(6, "two trains, one draw area each", "オレンジ",
          ["| . . . . .",
           "| . . . . .",
           "D1 - - - - -",
           "| . . . . |",
           "| . . . . |",
           "- - - - - D1",
           ". . . . . |",
           ". . . . . |"],
          trains=[((0, 0), S, (3, 2)), ((5, 7), N, (2, 5))],
          anchors=[{"Anchor_R0", "Anchor_T0", "Anchor_B0"}, {"Anchor_L0", "Anchor_T0", "Anchor_B0"}],
          coins=[(1, 2), (4, 5)], scratch=[(2, 2)]),
    Stage(7, "two trains share a crossing; the long way round keeps them apart", "白",
          [". . . | . . .",
           ". . . | . . .",
           "RB - - + - - -",
           "| . . | . . .",
           "D1 - . D1 - - -",
           "| . . | . . .",
           "| . . | . . .",
           "| . . | . . ."],
          trains=[((0, 7), N, (5, 2)), ((3, 0), S, (3, 6))],
          anchors=[{"Anchor_R0", "Anchor_T0", "Anchor_B0"}, {"Anchor_R0", "Anchor_T0", "Anchor_B0"}],
          coins=[(0, 3), (1, 2)]),
    Stage(8, "large curves sweep the train across the board", "ピンク",
          ["- - BLB x . . .",
           ". . x x . . .",
           ". . . D1 - - -",
           ". . . BRT x . |",
           ". . . x x - D1",
           ". . . . . . |",
           ". . . . . . |",
           ". . . . . . |"],
          trains=[((0, 0), E, (6, 6))],
          anchors=[{"Anchor_L0", "Anchor_R0", "Anchor_T0", "Anchor_B0"},
                   {"Anchor_L0", "Anchor_T0", "Anchor_B0"}],
          coins=[(1, 0), (5, 4), (6, 5)]),
    Stage(9, "two trains through one 2x2 draw area: two lines that must not swap", "緑",
          [". . | | . . .",
           ". . | | . . .",
           ". . | | . . .",
           "- - E2 x - - -",
           ". . x x - - -",
           ". . | . . . .",
           ". . | . . . .",
           ". . | . . . .",
           ". . | . . . ."],
          trains=[((0, 3), E, (3, 1)), ((2, 8), N, (5, 4))],
          anchors=[{"Anchor_L0", "Anchor_R0", "Anchor_R1", "Anchor_T0", "Anchor_T1", "Anchor_B0"}],
          coins=[(3, 2), (2, 6)], scratch=[(4, 4)]),
    Stage(10, "a 2x2 draw area with three lines; the loop through it pays coins", "オレンジ",
          [". . RB LB .",
           "- - E3 x -",
           "- - x x .",
           ". . | | .",
           ". . | | .",
           ". . | | .",
           ". . | | .",
           ". . | | .",
           ". . | | .",
           ". . | | ."],
          trains=[((0, 1), E, (3, 4)), ((2, 9), N, (0, 2))],
          anchors=[{"Anchor_L0", "Anchor_L1", "Anchor_R0", "Anchor_T0", "Anchor_T1", "Anchor_B0",
                    "Anchor_B1"}],
          coins=[(2, 0), (3, 0), (3, 3)]),
    Stage(11, "three trains, three choices; a wrong turn runs into another lane", "白",
          [". . RB - - - - -",
           "- - D1 - - - - -",
           ". . . . . | . .",
           ". . . . . | . .",
           "- - - - - D1 - -",
           ". . | . . | . .",
           ". . | . . | . .",
           ". . | . . | . .",
           "- - D1 - - - - -"],
          trains=[((0, 1), E, (4, 0)), ((7, 4), W, (5, 6)), ((0, 8), E, (2, 6))],
          anchors=[{"Anchor_L0", "Anchor_R0", "Anchor_T0"},
                   {"Anchor_L0", "Anchor_R0", "Anchor_T0", "Anchor_B0"},
                   {"Anchor_L0", "Anchor_R0", "Anchor_T0"}],
          coins=[(3, 0), (5, 5), (2, 7)], scratch=[(6, 4)]),
    Stage(12, "everything at once: a shared 2x2 draw area, a large curve, a crossing and the loop", "ピンク",
          [". | . . . . . .",
           ". | . . . . . .",
           "RB + - BLB x . . .",
           "| | . x x . . .",
           "| | - - E2 x - -",
           "| | . . x x - -",
           ". D1 - - | | . .",
           ". | . . | | . .",
           "RB LOOP x x . . . .",
           "| x x x . . . .",
           "| x x x . . . .",
           "RT - - - - - - -"],
          trains=[((7, 4), W, (0, 5)), ((7, 5), W, (4, 7)), ((7, 11), W, (1, 1))],
          anchors=[{"Anchor_L0", "Anchor_L1", "Anchor_R0", "Anchor_R1", "Anchor_T0", "Anchor_T1",
                    "Anchor_B0", "Anchor_B1"},
                   {"Anchor_R0", "Anchor_T0", "Anchor_B0"}],
          coins=[(2, 11), (0, 9), (1, 7), (2, 2)], scratch=[(5, 11)]),
]


def build_stage_json(stage):
    w, h = stage.width, stage.height
    data, attr = [], []
    for r in range(h):
        for c in range(w):
            tok = stage.grid[r][c]
            data.append(-1 if tok == "x" else INDEX[TOKENS[tok]])
            attr.append(0)
    for i, (s, _, g) in enumerate(stage.trains):
        attr[s[0] + s[1] * w] = 1 + i
        attr[g[0] + g[1] * w] = 5 + i
    anchors = []
    for (c, r, kind), kept in zip(stage.draw_areas(), stage.anchors):
        rec = {}
        for key, letter in (("m_cAnchorL", "L"), ("m_cAnchorR", "R"), ("m_cAnchorT", "T"), ("m_cAnchorB", "B")):
            rec[key] = [n in kept for n in kind.anchors if n[len("Anchor_")] == letter]
        anchors.append(rec)
    rows = lambda arr: ",\n".join("    " + ", ".join("%d" % v for v in arr[r * w:(r + 1) * w]) for r in range(h))
    text = "{\n"
    text += '  "MapWidth": %d,\n  "MapHeight": %d,\n' % (w, h)
    text += '  "MapData": [\n%s\n  ],\n' % rows(data)
    text += '  "AttributeData": [\n%s\n  ],\n' % rows(attr)
    text += '  "DrawAreaAnchor": [\n%s\n  ]\n}\n' % ",\n".join("    " + json.dumps(a, ensure_ascii=False)
                                                         for a in anchors)
    return text


def track_middle(stage, cell, owner):
    """A point on the track of a 1x1 tile near its middle, as board-local x, z."""
    c, r = cell
    oc, orow, kind = owner[cell]
    assert kind.size == 1 and kind.links, (stage.name, "items stand on 1x1 track tiles", cell)
    pts = next(iter(kind.links.values()))[2]
    px, pz = pts[len(pts) // 2]
    bx, bz = local_position(c, r, stage.width, stage.height)
    return (bx + px, bz + pz)


def build_items(stage):
    owner = stage.cover()
    out = {"scratch": [], "coins": []}
    for cell in stage.scratch:
        x, z = track_middle(stage, cell, owner)
        out["scratch"].append({"position": [clean(x), 1, clean(z)], "active": True})
    for cell in stage.coins:
        x, z = track_middle(stage, cell, owner)
        out["coins"].append({"position": [clean(x), 1, clean(z)]})
    return out


def build_background(stage):
    goals = []
    for i, (_, _, g) in enumerate(stage.trains):
        x, z = local_position(g[0], g[1], stage.width, stage.height)
        goals.append({"name": "goal_%03d" % (i + 1), "position": [clean(x), 0, clean(z)]})
    # Scenery on a ring outside the board, placed from the stage number so it stays put.
    scenery = []
    left, right = -stage.width * CELL * 0.5 - HALF, stage.width * CELL * 0.5 - HALF
    top, bottom = stage.height * 0.5 + HALF, stage.height * 0.5 - stage.height * CELL + HALF
    kinds = ["Tree", "Tree", "House", "Tree", "Rock"]
    k = stage.number
    z = top - 4
    while z > bottom:
        for x in (left - 7, right + 7):
            scenery.append({"kind": kinds[k % len(kinds)], "position": [clean(x), 0, clean(z)]})
            k += 3
        z -= 13
    return {"goals": goals, "scenery": scenery}


def build_table():
    rows = []
    for stage in STAGES:
        row = {"StageName": stage.name, "Stage_Color": stage.colour}
        for i in range(3):
            if i < len(stage.trains):
                row["TrainColor_%02d" % (i + 1)] = TRAIN_COLOURS[i]
                row["StartTrainDir_%02d" % (i + 1)] = DIR_WORD[stage.trains[i][1]]
            else:
                row["TrainColor_%02d" % (i + 1)] = "なし"
                row["StartTrainDir_%02d" % (i + 1)] = "なし"
        rows.append(row)
    return {"sheets": [{"name": "StageDataConfig", "list": rows}]}


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def dump(obj, indent=0):
    """Indented JSON that keeps arrays of plain values (points, cells) on one line."""
    pad = "  " * indent
    if isinstance(obj, dict):
        items = ["%s  %s: %s" % (pad, json.dumps(k, ensure_ascii=False), dump(v, indent + 1).rstrip("\n"))
                 for k, v in obj.items()]
        text = "{\n" + ",\n".join(items) + "\n" + pad + "}"
    elif isinstance(obj, list) and any(isinstance(v, (dict, list)) for v in obj):
        flat = all(isinstance(v, list) and not any(isinstance(x, (dict, list)) for x in v) for v in obj)
        if flat:  # a list of points: several on a line
            rows = [", ".join(json.dumps(v) for v in obj[i:i + 6]) for i in range(0, len(obj), 6)]
            text = "[\n" + ",\n".join(pad + "  " + r for r in rows) + "\n" + pad + "]"
        else:
            text = "[\n" + ",\n".join(pad + "  " + dump(v, indent + 1).rstrip("\n") for v in obj) + "\n" + pad + "]"
    else:
        text = json.dumps(obj, ensure_ascii=False)
    return text + ("\n" if indent == 0 else "")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--assets", default=os.path.join(os.path.dirname(__file__), "..", "..", "assets"))
    ap.add_argument("--check-only", action="store_true")
    ap.add_argument("--catalogue-only", action="store_true")
    ap.add_argument("-v", "--verbose", action="store_true")
    args = ap.parse_args()
    if args.catalogue_only:
        write(os.path.join(args.assets, "Tiles", "TileCatalogue.json"), dump(catalogue_json()))
        return 0

    ok = True
    solutions = {}
    for stage in STAGES:
        problems, counts, example = check(stage, args.verbose)
        if example is not None:
            solutions[stage.name] = [{"cell": list(cell), "lines": [list(line) for line in lines]}
                                     for cell, lines in sorted(example.items(), key=lambda kv: (kv[0][1], kv[0][0]))]
        status = "ok" if not problems else "; ".join(problems)
        print("%s %dx%d trains %d: %s  [%s]  e.g. %s" % (stage.name, stage.width, stage.height,
              len(stage.trains), status, ", ".join("%s %d" % kv for kv in counts.items()), example))
        ok = ok and not problems
    if not ok:
        return 1
    if args.check_only:
        return 0

    root = args.assets
    write(os.path.join(root, "Tiles", "TileCatalogue.json"), dump(catalogue_json()))
    for stage in STAGES:
        write(os.path.join(root, "StageJson", stage.name + ".json"), build_stage_json(stage))
        write(os.path.join(root, "Prefabs", "MainGame", "BackGround", stage.name + ".json"),
              dump(build_background(stage)))
        write(os.path.join(root, "Prefabs", "MainGame", "FieldItemData", stage.name + ".json"),
              dump(build_items(stage)))
    write(os.path.join(root, "Tables", "StageDataConfig.json"), dump(build_table()))
    # One winning drawing per stage, for the board tests that drive the shipped stages.
    tests = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "board", "ShippedSolutions.json")
    write(tests, dump(solutions))
    return 0


if __name__ == "__main__":
    sys.exit(main())
