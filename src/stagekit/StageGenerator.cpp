/*
 * Builds random stages and keeps those the solver can both clear and lose. A layout grows in
 * steps: one route per train, then stretches of route turned into draw areas, then false track
 * from the anchors left over. The layout becomes a map, which is written to a scratch asset
 * folder, surveyed by the solver and graded; the best of a few layouts is then changed step by
 * step while its score rises. One random generator feeds the whole run, so the order of its rolls
 * decides what a seed gives. While this runs the asset root points at the scratch folder, and the
 * end of a full run sets it back.
 */
#include "src/stagekit/StageGenerator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/storage/AssetPaths.h"
#include "src/board/StageDataConfig.h"
#include "src/board/StageManager.h"
#include "src/board/TileCatalogue.h"
#include "src/economy/SelectSkinData.h"
#include "src/stagekit/ScratchAssets.h"
#include "src/stagekit/StageRandom.h"

namespace fs = std::filesystem;

namespace {

// Sides of a cell: north, east, south, west; rows grow southwards.
enum Side : int { N = 0, E = 1, S = 2, W = 3 };
// Indexed by Side: the step to the neighbouring cell. Rows grow southwards, so north is y - 1.
constexpr int kDx[4] = {0, 1, 0, -1};
constexpr int kDy[4] = {-1, 0, 1, 0};
// A train heading out through one side enters the next cell through the opposite one: out by east
// (1) is in by (1 + 2) % 4 = 3, west.
int Opposite(int side) { return (side + 2) % 4; }

// Indexed by train number; these four entries, like the four start and four goal attributes, cap a
// stage at four trains.
const char* const kTrainColours[4] = {"青", "緑", "赤", "黄"};
const char* const kTileColours[4] = {"緑", "オレンジ", "白", "ピンク"};
// The word that starts a train heading out through a side.
const char* const kHeadingWords[4] = {"上", "右", "下", "左"};

// One way through a cell. In and out are sides, so a train heading east over a straight has in = W
// and out = E.
struct Pass {
    // -1 marks false track, which belongs to no train.
    int train = 0;
    int in = 0;   // side it enters through
    int out = 0;  // side it leaves through
    bool Straight() const { return in == Opposite(out); }
};

// A cell holds at most two passes, and two only as straights at right angles; CanEnter keeps that
// rule and PassTile relies on it.
struct Cell {
    std::vector<Pass> passes;
    // 0 is plain, 1 + train a start and 5 + train a goal, so four trains fill 1 to 4 and 5 to 8
    // without overlap.
    int attr = 0;
    int large = -1;  // index into Layout::larges when a large tile covers it
    bool decoy = false;
};

// Cells refer to a large tile by its index in Layout::larges, not by pointer, so the reference
// still holds after a Layout is copied.
struct Large {
    int x = 0, y = 0;  // placing (north-west) cell
    std::string tile;
    int size = 2;
};

// A square of cells the player draws in. Its slots are the lines it takes, one for each stretch of
// route it replaced.
struct Area {
    int x = 0, y = 0;
    int size = 1;
    int slots = 1;
    std::set<std::string> used;  // anchors the clearing routes run through
};

// The board while it is being built. It is a plain value: the steps that may fail work on a copy
// and drop it, so nothing ever has to be undone.
struct Layout {
    int w = 0, h = 0;
    std::vector<Cell> cells;
    std::vector<Large> larges;
    std::vector<Area> areas;
    // Indexed by train, like routes. LayRoute appends to both, so trains must be laid in the order
    // 0, 1, 2 and so on.
    std::vector<int> startHeading;
    // A large tile is a single entry here, its placing cell, and such a cell has no passes.
    // Neighbouring entries are therefore not always neighbouring cells.
    std::vector<std::vector<std::pair<int, int>>> routes;  // cells per train, start first
    // Does no range check; ask On first for a cell that may lie off the board.
    Cell& at(int x, int y) { return cells[static_cast<size_t>(y * w + x)]; }
    bool On(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
    // Free means on the board with no track, no large tile and no start or goal. On comes first so
    // that at is not reached with a cell outside.
    bool Free(int x, int y) {
        return On(x, y) && at(x, y).passes.empty() && at(x, y).large < 0 && at(x, y).attr == 0;
    }
};

// A large tile entered heading `heading` into cell n: where its placing cell lies from n,
// the cell the train goes on to from n, and its new heading.
struct LargeMove {
    // Heading of the train as it enters; a move fits only a route that arrives with this heading.
    int heading;
    std::string tile;
    int size;
    // Offsets from the entered cell, not from the placing cell: first to the placing cell, then to
    // the first cell beyond the tile.
    int tlx, tly;
    int nextx, nexty;
    int newHeading;
};

// Anything that is not north, east or south counts as west.
int SideOf(AZIMUTH azimuth) {
    switch (azimuth) {
        case AZIMUTH::North:
            return N;
        case AZIMUTH::East:
            return E;
        case AZIMUTH::South:
            return S;
        default:
            return W;
    }
}

// Both ways through every large fixed tile of one track: the 2 x 2 curves, the loops and
// the 4 x 4 sweeps, read from the exits the catalogue lists.
std::vector<LargeMove> LargeMoves(const TileCatalogue& catalogue) {
    std::vector<LargeMove> moves;
    for (const TileCatalogue::Tile& tile : catalogue.tiles) {
        // Two exits and one track mean the way out follows from the way in, so a route can be
        // continued without a choice.
        if (tile.type != PanelBreed::ePanelType::Panel || tile.size < 2 || tile.tracks.size() != 1 ||
            tile.exits.size() != 2)
            continue;
        // The second round swaps the exits, which gives the same tile driven the other way.
        for (int way = 0; way < 2; ++way) {
            const BigPanelData& in = tile.exits[way];
            const BigPanelData& out = tile.exits[1 - way];
            const int leave = SideOf(out._ApproachAzi);
            const Vector2Int across = out._OffsetNum - in._OffsetNum;
            // Entering through a side means heading away from it. Example: in at offset (0, 1) by
            // the west side, out at (1, 0) by the north side. The heading is east, the placing
            // cell lies at (0, -1) from the entered cell, across is (1, -1), and the step north
            // makes the next cell (1, -2).
            moves.push_back({Opposite(SideOf(in._ApproachAzi)), tile.name, tile.size, -in._OffsetNum.x,
                             -in._OffsetNum.y, across.x + kDx[leave], across.y + kDy[leave], leave});
        }
    }
    return moves;
}

using Rng = StageRandom;

int Roll(Rng& rng, int lo, int hi) { return rng.Roll(lo, hi); }
bool Chance(Rng& rng, int percent) { return rng.Chance(percent); }

// Whether a pass may go into cell (x, y): a free cell, or a lone straight crossed square.
bool CanEnter(Layout& layout, int x, int y, const Pass& pass) {
    // The bounds test has to come before at, which indexes without checking.
    if (!layout.On(x, y)) return false;
    Cell& cell = layout.at(x, y);
    // Large tiles, starts and goals are never shared with another pass.
    if (cell.large >= 0 || cell.attr != 0) return false;
    if (cell.passes.empty()) return true;
    if (cell.passes.size() != 1 || !pass.Straight() || !cell.passes[0].Straight()) return false;
    // North and south are even, east and west odd, so differing parity means a right angle. A pass
    // in by 0 may cross one in by 1, while 0 and 2 would run along the same rails and are refused.
    return cell.passes[0].in % 2 != pass.in % 2;
}

// One train's route, laid into the layout; false (layout untouched) when it got stuck.
// How an idea leans the random layouts.
struct Leaning {
    int large = 12;     // percent chance of a large tile at each step of a route
    int bigPatch = 35;  // percent chance an area tried is a 2 x 2 patch
};

// Tries up to 40 random walks, each on a copy of the layout, and takes over the first that reaches
// a goal. A walk that gets stuck is dropped whole, so the layout passed in changes only on
// success.
bool LayRoute(Layout& layout, int train, const std::vector<LargeMove>& largeMoves, const Leaning& lean,
              Rng& rng) {
    // On an 8 x 12 board a route needs at least 10 entries before its goal and the walk takes at
    // most 48 steps.
    const int minLength = std::max(4, (layout.w + layout.h) / 2);
    const int maxLength = layout.w * layout.h / 2;
    for (int attempt = 0; attempt < 40; ++attempt) {
        Layout trial = layout;
        int x = Roll(rng, 0, layout.w - 1);
        int y = Roll(rng, 0, layout.h - 1);
        int heading = Roll(rng, 0, 3);
        // A start on a taken cell uses up one of the 40 attempts.
        if (!trial.Free(x, y)) continue;
        std::vector<std::pair<int, int>> route{{x, y}};
        // The start is laid as a straight along the heading. Its attribute then keeps later passes
        // and draw areas off the cell.
        trial.at(x, y).passes.push_back({train, Opposite(heading), heading});
        trial.at(x, y).attr = 1 + train;
        bool done = false;
        for (int step = 0; step < maxLength && !done; ++step) {
            const int nx = x + kDx[heading];
            const int ny = y + kDy[heading];
            // Counts route entries, so a large tile adds one however many cells it covers.
            const int length = static_cast<int>(route.size());
            // A goal on a straight once the route is long enough.
            if (length >= minLength && trial.Free(nx, ny) && Chance(rng, 25)) {
                // The goal needs a free cell, never a crossing, and is passed straight; its
                // attribute closes the cell to later track.
                trial.at(nx, ny).passes.push_back({train, Opposite(heading), heading});
                trial.at(nx, ny).attr = 5 + train;
                route.emplace_back(nx, ny);
                done = true;
                break;
            }
            // Now and then a large tile, when all its cells are free.
            if (Chance(rng, lean.large)) {
                // All tiles that fit are gathered before one is rolled, so each fitting move has
                // the same chance.
                std::vector<const LargeMove*> fits;
                for (const LargeMove& move : largeMoves) {
                    if (move.heading != heading) continue;
                    const int tx = nx + move.tlx;
                    const int ty = ny + move.tly;
                    bool free = true;
                    for (int j = 0; j < move.size; ++j)
                        for (int i = 0; i < move.size; ++i) free = free && trial.Free(tx + i, ty + j);
                    // The cell beyond the tile only has to be on the board. If it is occupied, the
                    // next step decides whether it can be crossed or the walk ends.
                    if (free && trial.On(nx + move.nextx, ny + move.nexty)) fits.push_back(&move);
                }
                if (!fits.empty()) {
                    const LargeMove& move =
                        *fits[static_cast<size_t>(Roll(rng, 0, static_cast<int>(fits.size()) - 1))];
                    const int tx = nx + move.tlx;
                    const int ty = ny + move.tly;
                    // Added before the cells are marked, so the index they get is larges.size() -
                    // 1.
                    trial.larges.push_back({tx, ty, move.tile, move.size});
                    for (int j = 0; j < move.size; ++j)
                        for (int i = 0; i < move.size; ++i)
                            trial.at(tx + i, ty + j).large = static_cast<int>(trial.larges.size()) - 1;
                    route.emplace_back(tx, ty);
                    // Steps back from the next cell to the tile's own exit cell, because the loop
                    // starts by stepping one cell ahead. With a next cell of (1, -2) and a new
                    // heading north, the position becomes (1, -1) from the entered cell, and the
                    // next step lands on (1, -2) again.
                    x = nx + move.nextx - kDx[move.newHeading];
                    y = ny + move.nexty - kDy[move.newHeading];
                    heading = move.newHeading;
                    continue;
                }
            }
            // Straight on more often than turning.
            std::array<int, 3> turns = {heading, (heading + 1) % 4, (heading + 3) % 4};
            // The first swap evens out the two turns and the second puts a turn in front 45 times
            // in 100. Straight is tried first in 55 percent of steps and each turn first in 22.5
            // percent.
            if (Chance(rng, 50)) std::swap(turns[1], turns[2]);
            if (Chance(rng, 45)) std::swap(turns[0], turns[1]);
            bool moved = false;
            // Takes the first direction the cell allows. On a cell that already has track CanEnter
            // lets only a straight through, so a route cannot turn on a crossing.
            for (const int out : turns) {
                const Pass pass{train, Opposite(heading), out};
                if (!CanEnter(trial, nx, ny, pass)) continue;
                // Two crossings of the same route next to each other read badly; so do
                // routes that close in on their own start.
                trial.at(nx, ny).passes.push_back(pass);
                route.emplace_back(nx, ny);
                x = nx;
                y = ny;
                heading = out;
                moved = true;
                break;
            }
            // A dead end leaves done false, and the whole trial is thrown away below.
            if (!moved) break;
        }
        if (!done) continue;
        layout = std::move(trial);
        // The start cell was free when chosen and closed afterwards, so its first pass is this
        // train's and its way out is the starting heading.
        layout.startHeading.push_back(layout.at(route.front().first, route.front().second).passes[0].out);
        layout.routes.push_back(std::move(route));
        return true;
    }
    return false;
}

// Top and bottom anchors are counted from the west, left and right ones from the north. In a 2 x 2
// area at (3, 4), cell (4, 4) on the north side gives Anchor_T1 and cell (3, 5) on the west side
// gives Anchor_L1.
std::string AnchorName(const Area& area, int x, int y, int side) {
    const char letters[4] = {'T', 'R', 'B', 'L'};
    const int along = side == N || side == S ? x - area.x : y - area.y;
    return std::string("Anchor_") + letters[side] + std::to_string(along);
}

// Turns tiles of the routes into draw areas; false when fewer than `wanted` fit.
bool PlaceAreas(Layout& layout, int wanted, const Leaning& lean, Rng& rng) {
    // Areas side by side would share the anchors of their common edge, and a touch there
    // could not tell which area it meant: keep a tile between them.
    auto taken = [&layout](int x, int y) {
        for (const Area& a : layout.areas) {
            const bool inside = x >= a.x && y >= a.y && x < a.x + a.size && y < a.y + a.size;
            // Only cells sharing an edge with the area count as beside it; areas may touch at a
            // corner.
            const bool beside = (x >= a.x && x < a.x + a.size && (y == a.y - 1 || y == a.y + a.size)) ||
                                (y >= a.y && y < a.y + a.size && (x == a.x - 1 || x == a.x + a.size));
            if (inside || beside) return true;
        }
        return false;
    };
    // A candidate that does not fit costs one of the 200 tries. Areas already placed stay when the
    // count falls short, so a caller that gets false must drop the layout.
    for (int tries = 0; tries < 200 && static_cast<int>(layout.areas.size()) < wanted; ++tries) {
        // A 2 x 2 area where two or three stretches of route pass through it.
        if (Chance(rng, lean.bigPatch)) {
            // The last column and row are left out as origin so that the 2 x 2 patch stays on the
            // board.
            const int bx = Roll(rng, 0, layout.w - 2);
            const int by = Roll(rng, 0, layout.h - 2);
            bool fits = true;
            int busy = 0;
            for (int j = 0; j < 2; ++j) {
                for (int i = 0; i < 2; ++i) {
                    Cell& cell = layout.at(bx + i, by + j);
                    // The attribute test keeps starts and goals outside the patch; a train must be
                    // able to run before and after the line that is drawn.
                    fits = fits && cell.large < 0 && cell.attr == 0 && !taken(bx + i, by + j);
                    busy += cell.passes.empty() ? 0 : 1;
                }
            }
            // At least three of the four cells must carry track, or the patch would only touch the
            // edge of the routes.
            if (!fits || busy < 3) continue;
            // Slots start at zero here and grow by one for each stretch found below.
            Area area{bx, by, 2, 0, {}};
            auto inside = [&](int x, int y) { return x >= bx && y >= by && x < bx + 2 && y < by + 2; };
            // Each stretch of a route inside the patch becomes one line.
            bool good = true;
            for (size_t t = 0; t < layout.routes.size() && good; ++t) {
                const auto& route = layout.routes[t];
                for (size_t k = 0; k < route.size(); ++k) {
                    const auto [x, y] = route[k];
                    // Only the entry where the route comes in from outside begins a stretch; the
                    // cells after it belong to the same line. A route that leaves the patch and
                    // comes back makes a second line.
                    if (!inside(x, y) || (k > 0 && inside(route[k - 1].first, route[k - 1].second))) continue;
                    if (k == 0) {
                        good = false;
                        break;
                    }
                    size_t last = k;
                    while (last + 1 < route.size() && inside(route[last + 1].first, route[last + 1].second))
                        ++last;
                    if (last + 1 >= route.size()) {
                        good = false;
                        break;
                    }
                    // A crossing may also hold another train's pass, so the pass is looked up by
                    // train.
                    auto passOf = [&](size_t idx) -> const Pass* {
                        for (const Pass& p : layout.at(route[idx].first, route[idx].second).passes)
                            if (p.train == static_cast<int>(t)) return &p;
                        return nullptr;
                    };
                    const Pass* first = passOf(k);
                    const Pass* end = passOf(last);
                    if (!first || !end) {
                        good = false;
                        break;
                    }
                    // A line runs from the side the stretch enters its first cell by to the side
                    // it leaves its last cell by.
                    const std::string a = AnchorName(area, x, y, first->in);
                    const std::string b = AnchorName(area, route[last].first, route[last].second, end->out);
                    // An anchor can end only one line, so a patch where two stretches would want
                    // the same anchor is given up.
                    if (a == b || area.used.count(a) || area.used.count(b)) {
                        good = false;
                        break;
                    }
                    area.used.insert(a);
                    area.used.insert(b);
                    ++area.slots;
                }
            }
            // ToMap knows 2 x 2 draw tiles for two or three lines only.
            if (!good || area.slots < 2 || area.slots > 3) continue;
            layout.areas.push_back(std::move(area));
            continue;
        }
        // A 1 x 1 area on a route tile; on a crossing it takes both lines.
        const auto& route =
            layout.routes[static_cast<size_t>(Roll(rng, 0, static_cast<int>(layout.routes.size()) - 1))];
        // With fewer than three entries nothing lies between start and goal, and the roll below
        // would have an empty range.
        if (route.size() < 3) continue;
        const auto [x, y] = route[static_cast<size_t>(Roll(rng, 1, static_cast<int>(route.size()) - 2))];
        Cell& cell = layout.at(x, y);
        // A route entry can be the placing cell of a large tile, which cannot become a 1 x 1 area.
        if (cell.large >= 0 || cell.attr != 0 || cell.passes.empty() || taken(x, y)) continue;
        // One pass gives a one-line area, a crossing a two-line area whose routes run through all
        // four anchors.
        Area area{x, y, 1, static_cast<int>(cell.passes.size()), {}};
        for (const Pass& p : cell.passes) {
            area.used.insert(AnchorName(area, x, y, p.in));
            area.used.insert(AnchorName(area, x, y, p.out));
        }
        layout.areas.push_back(std::move(area));
    }
    return static_cast<int>(layout.areas.size()) >= wanted;
}

// False track from the anchors no route uses: four to seven tiles, so a wrong line looks
// right for a while. It leans towards the nearest goal, goes straight across another
// route's straight (which becomes a crossing) and may curl back on itself; it ends where
// it meets anything else or the edge.
void LayDecoys(Layout& layout, Rng& rng) {
    std::vector<std::pair<int, int>> goals;
    for (int y = 0; y < layout.h; ++y)
        for (int x = 0; x < layout.w; ++x)
            if (layout.at(x, y).attr >= 5) goals.emplace_back(x, y);
    auto toGoal = [&goals](int x, int y) {
        // Manhattan distance. The starting value exceeds any distance on a board and is what comes
        // back when there are no goals.
        int best = 1 << 20;
        for (const auto& [gx, gy] : goals) best = std::min(best, std::abs(gx - x) + std::abs(gy - y));
        return best;
    };
    for (const Area& area : layout.areas) {
        for (int side = 0; side < 4; ++side) {
            for (int k = 0; k < area.size; ++k) {
                // Walks the cells along one edge of the area. For a 2 x 2 area at (3, 4), side
                // east and k = 1 give cell (4, 5).
                const int cx = side == E ? area.x + area.size - 1 : side == W ? area.x : area.x + k;
                const int cy = side == S ? area.y + area.size - 1 : side == N ? area.y : area.y + k;
                // The anchors the routes need keep their own track. Of the rest about one in seven
                // stays bare, so not every unused anchor leads somewhere.
                if (area.used.count(AnchorName(area, cx, cy, side)) || !Chance(rng, 85)) continue;
                int x = cx + kDx[side];
                int y = cy + kDy[side];
                int heading = side;
                // Length is counted in steps; crossing another track uses one up as well as laying
                // a tile.
                const int length = Roll(rng, 4, 7);
                for (int step = 0; step < length && layout.On(x, y); ++step) {
                    const Pass across{-1, Opposite(heading), heading};
                    if (!layout.Free(x, y)) {
                        // Only a lone straight met at a right angle can be crossed, which turns
                        // that cell into a crossing; anything else ends the false track here.
                        if (!CanEnter(layout, x, y, across)) break;
                        layout.at(x, y).passes.push_back(across);
                        x += kDx[heading];
                        y += kDy[heading];
                        continue;
                    }
                    std::array<int, 3> outs = {heading, (heading + 1) % 4, (heading + 3) % 4};
                    // The shuffle settles ties: the stable sort below leaves directions with equal
                    // distance in their shuffled order. In the other 40 percent of steps the
                    // direction stays fully random.
                    rng.Shuffle(outs);
                    if (Chance(rng, 60)) {
                        std::stable_sort(outs.begin(), outs.end(), [&](int a, int b) {
                            return toGoal(x + kDx[a], y + kDy[a]) < toGoal(x + kDx[b], y + kDy[b]);
                        });
                    }
                    // Not checked against what lies ahead. The next step ends the track if this
                    // leads off the board or into something it cannot cross.
                    const int out = outs[0];
                    layout.at(x, y).passes.push_back({-1, Opposite(heading), out});
                    layout.at(x, y).decoy = true;
                    x += kDx[out];
                    y += kDy[out];
                    heading = out;
                }
            }
        }
    }
}

// The cell must have at least one pass. Two passes need no further look, since CanEnter lets only
// straights at right angles share a cell.
std::string PassTile(const Cell& cell) {
    if (cell.passes.size() == 2) return "Panel_Cross";
    const Pass& p = cell.passes[0];
    if (p.Straight()) return p.in % 2 == 0 ? "Panel_TB" : "Panel_LR";
    // Sorting the sides makes the direction of travel irrelevant: in by west and out by north, or
    // the reverse, both give (0, 3) and so Panel_LT.
    const int a = std::min(p.in, p.out), b = std::max(p.in, p.out);
    // Curves are named by the two sides they join: R right, L left, T top, B bottom.
    if (a == N && b == E) return "Panel_RT";
    if (a == E && b == S) return "Panel_RB";
    if (a == N && b == W) return "Panel_LT";
    // With straights handled above, south and west is the only pair left.
    return "Panel_LB";
}

// Also empties the passes under the draw areas in the layout it is given. Gives nothing when the
// catalogue has no tile for one of the areas.
std::optional<MapDataJson> ToMap(Layout& layout, const TileCatalogue& catalogue) {
    MapDataJson map;
    map.MapWidth = layout.w;
    map.MapHeight = layout.h;
    map.MapData.assign(static_cast<size_t>(layout.w * layout.h), catalogue.IndexOf("Panel_Brank"));
    map.AttributeData.assign(map.MapData.size(), 0);
    for (int y = 0; y < layout.h; ++y) {
        for (int x = 0; x < layout.w; ++x) {
            Cell& cell = layout.at(x, y);
            const size_t i = static_cast<size_t>(y * layout.w + x);
            map.AttributeData[i] = cell.attr;
            if (cell.large >= 0) {
                const Large& large = layout.larges[static_cast<size_t>(cell.large)];
                // Only the placing cell names a large tile; the other cells it covers hold -1.
                // Draw areas of 2 x 2 are written the same way below.
                map.MapData[i] = large.x == x && large.y == y ? catalogue.IndexOf(large.tile) : -1;
            } else if (!cell.passes.empty()) {
                map.MapData[i] = catalogue.IndexOf(PassTile(cell));
            }
        }
    }
    std::vector<const Area*> ordered;
    for (const Area& a : layout.areas) ordered.push_back(&a);
    // Anchor entries carry no position, so their order has to follow the board: by row, then by
    // column. An area at (5, 1) comes before one at (0, 2), whichever was placed first.
    std::sort(ordered.begin(), ordered.end(), [](const Area* a, const Area* b) {
        return std::make_pair(a->y, a->x) < std::make_pair(b->y, b->x);
    });
    for (const Area* area : ordered) {
        const std::string name = area->size == 2 ? (area->slots == 3 ? "Draw_2x2_3Line" : "Draw_2x2_2Line")
                                                 : (area->slots == 2 ? "Draw_1x1_2Line" : "Draw_1x1_1Line");
        const int index = catalogue.IndexOf(name);
        if (index < 0) return std::nullopt;
        // Overwrites the route tiles written above; the solver's drawing has to supply the track
        // that is taken away here.
        for (int j = 0; j < area->size; ++j)
            for (int i = 0; i < area->size; ++i)
                map.MapData[static_cast<size_t>((area->y + j) * layout.w + area->x + i)] =
                    i == 0 && j == 0 ? index : -1;
        const size_t n = static_cast<size_t>(area->size);
        // One flag per cell along each side, all set, so the anchors of false track are as open as
        // those of the routes.
        map.DrawAreaAnchor.push_back({std::vector<bool>(n, true), std::vector<bool>(n, true),
                                      std::vector<bool>(n, true), std::vector<bool>(n, true)});
    }
    for (const Area& area : layout.areas) {
        for (int y = area.y; y < area.y + area.size; ++y)
            for (int x = area.x; x < area.x + area.size; ++x) layout.at(x, y).passes.clear();
    }
    return map;
}

// The heading words come from the routes, so the row must be made from the same layout as the map.
nlohmann::ordered_json TableRow(const Layout& layout, int colour) {
    nlohmann::ordered_json row;
    // The scratch folder holds the draft as stage 1; WriteDraft puts the final name in.
    row["StageName"] = "Stage01";
    row["Stage_Color"] = kTileColours[colour % 4];
    const char* numbers[4] = {"01", "02", "03", "04"};
    // Three trains' columns are written even for fewer trains, the spare ones filled with the word
    // for none; a fourth pair appears only with a fourth train.
    const size_t columns = std::max<size_t>(3, layout.startHeading.size());
    for (size_t t = 0; t < columns; ++t) {
        const bool present = t < layout.startHeading.size();
        row[std::string("TrainColor_") + numbers[t]] = present ? kTrainColours[t] : "なし";
        row[std::string("StartTrainDir_") + numbers[t]] =
            present ? kHeadingWords[layout.startHeading[t]] : "なし";
    }
    return row;
}

// Whole numbers are written without a fraction, as the hand-made files have them.
nlohmann::ordered_json Number(float value) {
    if (value == std::round(value)) return std::lround(value);
    return value;
}

// Here y is the board row, which ends up in the z of the position; the height is taken as given.
nlohmann::ordered_json Position(const MapDataJson& map, int x, int y, float height) {
    const eng::Vector3 p = StageManager::PanelLocalPosition(x, y, map.MapWidth, map.MapHeight);
    return nlohmann::ordered_json::array({Number(p.x), Number(height), Number(p.z)});
}

// Coins along the clearing routes, past a draw area where there is one; now and then a
// ticket.
nlohmann::ordered_json ItemsFor(const MapDataJson& map, const TileCatalogue& catalogue,
                                const StageSimulator::RouteTrace& routes, Rng& rng) {
    nlohmann::ordered_json items;
    items["scratch"] = nlohmann::ordered_json::array();
    items["coins"] = nlohmann::ordered_json::array();
    std::vector<std::pair<int, int>> spots;
    std::set<std::pair<int, int>> seen;
    for (const auto& tiles : routes.tiles) {
        // Leaves out the start and goal entries. Writing k + 1 < size rather than k < size - 1
        // matters for an empty route, where the unsigned subtraction would wrap round.
        for (size_t k = 1; k + 1 < tiles.size(); ++k) {
            const Vector2Int c = tiles[k];
            const int v = map.MapData[static_cast<size_t>(c.y * map.MapWidth + c.x)];
            // Only on 1 x 1 fixed track: its middle is on the rails.
            const TileCatalogue::Tile* tile = v >= 0 && v < static_cast<int>(catalogue.tiles.size())
                                                  ? &catalogue.tiles[static_cast<size_t>(v)]
                                                  : nullptr;
            // The insert stands last so that only usable cells are remembered. A cell that two
            // routes cross is offered once, which keeps two items off one spot.
            if (!tile || tile->size != 1 || tile->type != PanelBreed::ePanelType::Panel ||
                tile->tracks.empty() || !seen.insert({c.x, c.y}).second)
                continue;
            spots.emplace_back(c.x, c.y);
        }
    }
    rng.Shuffle(spots);
    // One to three coins, fewer when the routes offer fewer spots.
    const size_t coins = std::min<size_t>(spots.size(), static_cast<size_t>(Roll(rng, 1, 3)));
    for (size_t k = 0; k < coins; ++k)
        items["coins"].push_back({{"position", Position(map, spots[k].first, spots[k].second, 1)}});
    // Uses the spot right after the last coin in the shuffled list, so a ticket never lands on a
    // coin.
    if (spots.size() > coins && Chance(rng, 25))
        items["scratch"].push_back(
            {{"position", Position(map, spots[coins].first, spots[coins].second, 1)}, {"active", true}});
    return items;
}

}  // namespace

// Writes the map, background, items and solution files under the stage's name. The table row is
// only renamed in the draft, not written, so the caller has to add it to the table.
bool StageGenerator::WriteDraft(const fs::path& root, const std::string& name, Draft& draft,
                                std::string* error) {
    draft.tableRow["StageName"] = name;
    try {
        ScratchAssets::WriteText(root / "StageJson" / (name + ".json"), MapText(draft.map));
        ScratchAssets::WriteText(root / "Prefabs/MainGame/BackGround" / (name + ".json"),
                                 draft.background.dump(2) + "\n");
        ScratchAssets::WriteText(root / "Prefabs/MainGame/FieldItemData" / (name + ".json"),
                                 draft.items.dump(2) + "\n");
        // Nested as areas, then lines, then a pair of anchor names; the outer position is what
        // ties a line to its area.
        nlohmann::ordered_json lines = nlohmann::ordered_json::array();
        for (const auto& area : draft.solution) {
            nlohmann::ordered_json pairs = nlohmann::ordered_json::array();
            for (const auto& line : area) pairs.push_back({line.from, line.to});
            lines.push_back(std::move(pairs));
        }
        ScratchAssets::WriteText(
            root / "StageSolutions" / (name + ".json"),
            nlohmann::ordered_json{{"stage", name}, {"lines", std::move(lines)}}.dump() + "\n");
    } catch (const fs::filesystem_error& e) {
        // Files written before the failure stay on disk. Only file system errors are turned into a
        // message; other exceptions reach the caller.
        if (error) *error = e.what();
        return false;
    }
    return true;
}

// Laid out by hand rather than dumped so that each board row is one line of text and the map can
// be read as a grid.
std::string StageGenerator::MapText(const MapDataJson& map) {
    std::ostringstream out;
    auto grid = [&](const std::vector<int>& values) {
        out << "[\n";
        for (int y = 0; y < map.MapHeight; ++y) {
            out << "    ";
            for (int x = 0; x < map.MapWidth; ++x) {
                const size_t i = static_cast<size_t>(y * map.MapWidth + x);
                // A list shorter than the board is filled up with 0, so the text has width times
                // height numbers in any case.
                out << (i < values.size() ? values[i] : 0);
                // The comma is dropped only after the very last cell, as JSON allows none there.
                if (x + 1 < map.MapWidth || y + 1 < map.MapHeight) out << ", ";
            }
            out << "\n";
        }
        out << "  ]";
    };
    auto flags = [](const std::vector<bool>& side) {
        std::string text = "[";
        for (size_t k = 0; k < side.size(); ++k)
            text += std::string(k ? ", " : "") + (side[k] ? "true" : "false");
        return text + "]";
    };
    out << "{\n  \"MapWidth\": " << map.MapWidth << ",\n  \"MapHeight\": " << map.MapHeight
        << ",\n  \"MapData\": ";
    grid(map.MapData);
    out << ",\n  \"AttributeData\": ";
    grid(map.AttributeData);
    out << ",\n  \"DrawAreaAnchor\": [\n";
    for (size_t i = 0; i < map.DrawAreaAnchor.size(); ++i) {
        const DrawAreaAnchor& a = map.DrawAreaAnchor[i];
        out << "    {\"m_cAnchorL\": " << flags(a.m_cAnchorL) << ", \"m_cAnchorR\": " << flags(a.m_cAnchorR)
            << ", \"m_cAnchorT\": " << flags(a.m_cAnchorT) << ", \"m_cAnchorB\": " << flags(a.m_cAnchorB)
            << "}" << (i + 1 < map.DrawAreaAnchor.size() ? "," : "") << "\n";
    }
    out << "  ]\n}\n";
    return out.str();
}

nlohmann::ordered_json StageGenerator::BackgroundFor(const MapDataJson& map) {
    nlohmann::ordered_json background;
    background["goals"] = nlohmann::ordered_json::array();
    // Trains form the outer loop so that goals are listed in train order, wherever they lie on the
    // board.
    for (int train = 0; train < 4; ++train) {
        for (int y = 0; y < map.MapHeight; ++y) {
            for (int x = 0; x < map.MapWidth; ++x) {
                const size_t i = static_cast<size_t>(y * map.MapWidth + x);
                if (i < map.AttributeData.size() && map.AttributeData[i] == 5 + train)
                    background["goals"].push_back({{"name", "goal_00" + std::to_string(train + 1)},
                                                   {"position", Position(map, x, y, 0)}});
            }
        }
    }
    // Scenery a little way off both long sides of the board, every 13 units down.
    background["scenery"] = nlohmann::ordered_json::array();
    const char* kinds[] = {"Tree", "Tree", "Rock", "House", "Tree", "Tree", "House", "Rock", "Tree"};
    // For a board 8 cells wide the two columns stand at x = -52 and x = 42.
    const int left = -map.MapWidth * 5 - 12;
    const int right = map.MapWidth * 5 + 2;
    // With 12 rows top is 7 and bottom is -114. The loop runs while z is above -112, so it visits
    // 7, -6 and so on down to -110: ten rows of two.
    const float top = static_cast<float>(map.MapHeight) * 0.5f + 1.0f;
    const float bottom = static_cast<float>(map.MapHeight) * 0.5f - 10.0f * static_cast<float>(map.MapHeight);
    // The starting point depends on the board size, so boards of other shapes may begin elsewhere
    // in the list. An 8 x 12 board starts at 20 % 9 = 2, a Rock. No random roll is used, so equal
    // maps get equal scenery.
    int k = map.MapWidth + map.MapHeight;
    for (float z = top; z > bottom + 2.0f; z -= 13.0f) {
        for (const int x : {left, right}) {
            background["scenery"].push_back(
                {{"kind", kinds[k++ % 9]},
                 {"position", nlohmann::ordered_json::array({x, 0, std::lround(z)})}});
        }
    }
    return background;
}

// Compares against IdeaName so that both directions use one set of words. A new idea needs an
// entry in this list as well as a case there. The match is exact, and an unknown name gives
// nothing.
std::optional<StageGenerator::Idea> StageGenerator::ParseIdea(const std::string& name) {
    for (const Idea idea : {Idea::None, Idea::CrossingTiming, Idea::LoopDelay, Idea::MultiLineArea,
                            Idea::BigArea, Idea::FourTrains}) {
        if (name == IdeaName(idea)) return idea;
    }
    return std::nullopt;
}

const char* StageGenerator::IdeaName(Idea idea) {
    switch (idea) {
        case Idea::CrossingTiming:
            return "crossing-timing";
        case Idea::LoopDelay:
            return "loop-delay";
        case Idea::MultiLineArea:
            return "multi-line-area";
        case Idea::BigArea:
            return "big-area";
        case Idea::FourTrains:
            return "four-trains";
        default:
            return "none";
    }
}

// Whether a solved stage really shows the idea it was made for. The layout is only leaned towards
// an idea, so the finished survey has to confirm it.
bool StageGenerator::Accepts(Idea idea, const StageSolver::Survey& survey, const StageGrade& grade,
                             const MapDataJson& map) {
    for (const StageSimulator::AreaInfo& area : survey.areas) {
        // Applies to every idea, None included: two anchors leave only one pair to join, so there
        // would be nothing to decide.
        if (area.anchors.size() <= 2) return false;
    }
    if (idea == Idea::None) return true;
    // With several trains, some drawing must make them collide; a single train is exempt.
    if (grade.trains >= 2 && grade.collisions == 0) return false;
    const std::optional<TileCatalogue> catalogue = TileCatalogue::Load(TileCatalogue::DefaultPath);
    // Gives null for a cell covered by a larger tile (-1), an index outside the catalogue or a
    // catalogue that did not load. The ideas that ask about tiles then count as not met.
    auto tileAt = [&](const Vector2Int& cell) -> const TileCatalogue::Tile* {
        const size_t i = static_cast<size_t>(cell.y * map.MapWidth + cell.x);
        const int v = i < map.MapData.size() ? map.MapData[i] : -1;
        return catalogue && v >= 0 && v < static_cast<int>(catalogue->tiles.size())
                   ? &catalogue->tiles[static_cast<size_t>(v)]
                   : nullptr;
    };
    auto anyArea = [&](auto test) {
        return std::any_of(survey.areas.begin(), survey.areas.end(),
                           [&](const StageSimulator::AreaInfo& area) {
                               const TileCatalogue::Tile* tile = tileAt(area.cell);
                               return tile && test(area, *tile);
                           });
    };
    switch (idea) {
        case Idea::CrossingTiming:
            return grade.timed;
        case Idea::LoopDelay: {
            bool looped = false;
            for (const auto& tiles : survey.firstRoutes.tiles) {
                for (const Vector2Int& cell : tiles) {
                    const TileCatalogue::Tile* tile = tileAt(cell);
                    // Size 3 and up leaves out the 2 x 2 curves, which hardly delay a train. Only
                    // the routes of the first clearing drawing are looked at.
                    looped =
                        looped || (tile && tile->type == PanelBreed::ePanelType::Panel && tile->size >= 3);
                }
            }
            return grade.timed && looped;
        }
        case Idea::MultiLineArea:
            return grade.decisions > 0 && anyArea([](const StageSimulator::AreaInfo& a,
                                                     const TileCatalogue::Tile&) { return a.slots >= 2; });
        case Idea::BigArea:
            return grade.decisions > 0 && anyArea([](const StageSimulator::AreaInfo&,
                                                     const TileCatalogue::Tile& t) { return t.size >= 2; });
        case Idea::FourTrains:
            return grade.trains == 4;
        default:
            return true;
    }
}

namespace {

// A layout kept in the steps it was built by, so a change can go back to any of them.
struct Built {
    // Entry 0 is the empty board, so there is one entry more than there are trains.
    std::vector<Layout> afterTrain;  // [k]: the routes of the first k trains
    Layout withAreas;
    Layout full;  // with its false track
};

// The survey is kept with the draft because the items are placed along its clearing routes once
// the draft is accepted.
struct Graded {
    Built built;
    StageGenerator::Draft draft;
    StageSolver::Survey survey;
    bool accepted = false;
};

// Whether two trains' routes run over one cell: without that no clear can hang on timing
// and trains meet only where a wrong line sends one onto another's track.
bool RoutesCross(const Layout& layout) {
    // A route crossing itself does not count, nor does false track with its train of -1.
    for (const Cell& cell : layout.cells) {
        for (size_t i = 1; i < cell.passes.size(); ++i)
            if (cell.passes[i].train >= 0 && cell.passes[i].train != cell.passes[0].train) return true;
    }
    return false;
}

// Acceptance outranks any score, so climbing never trades a stage that fits for one that does not.
// Equal scores are not better, so the current best stays.
bool Better(const Graded& a, const Graded& b) {
    if (a.accepted != b.accepted) return a.accepted;
    return a.draft.grade.score > b.draft.grade.score;
}

}  // namespace

std::vector<StageGenerator::Draft> StageGenerator::Generate(const fs::path& assetFolder,
                                                            const Options& options, std::string* error,
                                                            Stats* stats) {
    // A copy: the caller may hand in the asset root itself, which the scratch folder replaces.
    const fs::path assets = assetFolder;
    // Counts go into a local when the caller wants none. A caller's own Stats is added to, not
    // cleared.
    Stats local;
    Stats& s = stats ? *stats : local;
    if (error) error->clear();
    std::vector<Draft> drafts;
    std::string problem;
    eng::AssetPaths::SetAssetRoot(assets);
    const std::optional<TileCatalogue> shipped = TileCatalogue::Load(TileCatalogue::DefaultPath);
    if (!shipped) {
        if (error) *error = "no tile catalogue under " + assets.string();
        return drafts;
    }
    std::optional<ScratchAssets> scratch;
    try {
        scratch.emplace(assets, "generate");
    } catch (const fs::filesystem_error& e) {
        if (error) *error = std::string("cannot set up a scratch asset folder: ") + e.what();
        return drafts;
    }
    // Four trains override the option, since that idea accepts nothing else. By default there is
    // one draw area more than trains, so at least one train runs through two or two share one.
    const int trains = options.idea == Idea::FourTrains ? 4 : options.trains;
    const int wanted = options.areas > 0 ? options.areas : trains + 1;
    Leaning lean;
    if (options.idea == Idea::LoopDelay) lean.large = 40;
    if (options.idea == Idea::BigArea || options.idea == Idea::MultiLineArea) lean.bigPatch = 70;
    const std::vector<LargeMove> largeMoves = LargeMoves(*shipped);
    // Adding, removing or reordering a roll anywhere changes the drafts a given seed produces.
    Rng rng(options.seed);

    Layout empty;
    empty.w = options.width;
    empty.h = options.height;
    empty.cells.assign(static_cast<size_t>(empty.w * empty.h), Cell{});
    // These three helpers rebuild from one step onwards, each starting from the step kept before
    // it. False track depends on the areas and areas on the routes, so a change to one redoes all
    // that follow.
    auto redecoy = [&](Built& b) {
        b.full = b.withAreas;
        LayDecoys(b.full, rng);
    };
    auto rearea = [&](Built& b) {
        b.withAreas = b.afterTrain.back();
        if (!PlaceAreas(b.withAreas, wanted, lean, rng)) return false;
        redecoy(b);
        return true;
    };
    // Routes anew for train `from` and the ones after it.
    auto reroute = [&](Built& b, int from) {
        // Keeps the boards up to just before train from. With from = 1 that is the empty board and
        // the one with train 0. On failure the Built is left half done, so callers pass a copy
        // they can drop.
        b.afterTrain.resize(static_cast<size_t>(from) + 1);
        Layout layout = b.afterTrain.back();
        for (int t = from; t < trains; ++t) {
            if (!LayRoute(layout, t, largeMoves, lean, rng)) return false;
            b.afterTrain.push_back(layout);
        }
        return rearea(b);
    };
    auto grade = [&](const Built& b) -> std::optional<Graded> {
        // ToMap alters the layout it gets, so it works on a copy and the kept steps stay usable
        // for later changes.
        Layout layout = b.full;
        std::optional<MapDataJson> map = ToMap(layout, *shipped);
        if (!map) {
            problem = "the tile catalogue lacks a draw area the generator places";
            return std::nullopt;
        }
        ++s.layouts;
        Graded g;
        g.built = b;
        g.draft.map = std::move(*map);
        // The tile colour turns with seed and drafts found so far: seed 6 with one draft done
        // gives 7 % 4 = 3, the last colour.
        g.draft.tableRow =
            TableRow(layout, static_cast<int>((options.seed + static_cast<uint64_t>(drafts.size())) % 4));
        g.draft.background = BackgroundFor(g.draft.map);
        // Surveyed without items, because coins can only be placed once the clearing routes are
        // known.
        g.draft.items = {{"scratch", nlohmann::ordered_json::array()},
                         {"coins", nlohmann::ordered_json::array()}};
        // Must come before the survey, which reads the stage from this folder.
        scratch->Write(g.draft.map, g.draft.tableRow, g.draft.background, g.draft.items);
        std::string unused;
        // Ten collisions are all the score counts; boards of thousands of drawings are
        // more guessing than a draft is worth.
        StageSolver::SurveyOptions quick;
        quick.enoughCollisions = 10;
        quick.maxDrawings = 5000;
        std::optional<StageSolver::Survey> survey =
            StageSolver::SurveyAll(scratch->Root(), 1, &unused, quick);
        // No clearing drawing, no draft; such a layout does not count as a start either.
        if (!survey || !survey->first) return std::nullopt;
        ++s.solved;
        // Some drawing must lose, and every line of every clearing drawing must carry a
        // train: a clear that leaves a line idle is a clear with fewer lines, and that
        // line is drawn for nothing.
        if (survey->clears >= survey->drawings) return std::nullopt;
        if (survey->idleClears > 0 || static_cast<int>(survey->firstRoutes.lines.size()) != survey->slots)
            return std::nullopt;
        const std::optional<StageGrade> graded = StageGrade::FromSurvey(*survey);
        if (!graded) return std::nullopt;
        g.draft.grade = *graded;
        g.draft.solution = survey->first->drawing;
        // A stage that misses the idea is still returned, just not accepted, so that small changes
        // can bring it there. The caller's keeps test runs only on stages that passed Accepts.
        g.accepted = Accepts(options.idea, *survey, *graded, g.draft.map) &&
                     (!options.keeps || options.keeps(*graded, g.draft.map));
        // Moved last, since the solution, the grade and the acceptance above still read from it.
        g.survey = std::move(*survey);
        return g;
    };

    // Counts random layouts and changes alike, so maxAttempts bounds the whole run even when no
    // layout works out.
    int attempt = 0;
    while (attempt < options.maxAttempts && static_cast<int>(drafts.size()) < options.count) {
        // The best of a few random layouts...
        std::optional<Graded> best;
        // Only layouts that could be graded count as starts; the others cost an attempt. At least
        // one start is made even if the option says 0.
        for (int graded = 0; graded < std::max(1, options.starts) && attempt < options.maxAttempts;) {
            ++attempt;
            Built b;
            b.afterTrain.push_back(empty);
            if (!reroute(b, 0)) continue;
            // Tested before grading because the survey is by far the dearer step.
            if (options.routesCross && !RoutesCross(b.afterTrain.back())) continue;
            std::optional<Graded> g = grade(b);
            if (!problem.empty()) {
                if (error) *error = problem;
                return drafts;
            }
            if (!g) continue;
            ++graded;
            if (!best || Better(*g, *best)) best = std::move(g);
        }
        // Happens only when the attempts ran out, so the outer loop ends with it.
        if (!best) continue;
        // ... changed a little at a time, a change kept when it scores higher.
        for (int c = 0; c < options.changes && attempt < options.maxAttempts; ++c) {
            ++attempt;
            // Works on a copy, so a change that fails or scores lower leaves the best layout as it
            // was.
            Built b = best->built;
            // From small to large: 0 redoes the false track, 1 the areas as well, 2 the routes
            // from one train on. With several trains the first route is kept; with one train it is
            // that route that is laid anew.
            const int kind = Roll(rng, 0, 2);
            const bool built = kind == 0   ? (redecoy(b), true)
                               : kind == 1 ? rearea(b)
                                           : reroute(b, Roll(rng, trains > 1 ? 1 : 0, trains - 1));
            if (!built || (options.routesCross && !RoutesCross(b.afterTrain.back()))) continue;
            std::optional<Graded> g = grade(b);
            if (g && Better(*g, *best)) {
                best = std::move(g);
                ++s.improved;
            }
        }
        // Its attempts are spent; the search goes on with fresh layouts.
        if (!best->accepted) continue;
        // The solver runs at speed 5; a player who does not hold the finger down must clear too.
        scratch->Write(best->draft.map, best->draft.tableRow, best->draft.background, best->draft.items);
        // The folder was rewritten just now because it still held the last layout graded, which
        // may be a change that was turned down.
        StageSimulator::RunOptions normalSpeed;
        normalSpeed.fastForward = false;
        if (StageSimulator::Play(scratch->Root(), 1, best->draft.solution, normalSpeed).result !=
            StageSimulator::Result::Clear)
            continue;
        // Placed only on accepted drafts, so the grade does not depend on coins and rejected
        // layouts use up no rolls for them.
        best->draft.items = ItemsFor(best->draft.map, *shipped, best->survey.firstRoutes, rng);
        ++s.accepted;
        drafts.push_back(std::move(best->draft));
    }
    // The shared tables may still hold the scratch stage, so they are reset along with the root;
    // later readers then load from the caller's folder.
    eng::AssetPaths::SetAssetRoot(assets);
    StageDataConfig::ResetForTests();
    TileCatalogue::ResetShared();
    SelectSkinData::ResetForTests();
    return drafts;
}
