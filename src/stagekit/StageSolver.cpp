#include "src/stagekit/StageSolver.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "src/common/ConstDefine.h"
#include "src/drawing/DrawArea.h"

namespace {

using Clock = std::chrono::steady_clock;
using Drawing = StageSimulator::Drawing;
using Line = StageSimulator::Line;
using Levels = std::set<int>;

using AreaLines = StageSimulator::AreaLines;

// Beyond this many candidates a survey of every drawing gives up rather than run for hours.
constexpr long long kMaxDrawings = 2'000'000;

// Every way to fill `slots` line slots with pairs of distinct anchors, no anchor twice.
void Choices(const std::vector<std::string>& anchors, int slots, size_t firstPair,
             std::vector<std::pair<size_t, size_t>>& pairs, std::vector<bool>& used, AreaLines& current,
             std::vector<AreaLines>& out) {
    if (static_cast<int>(current.size()) == slots) {
        out.push_back(current);
        return;
    }
    for (size_t p = firstPair; p < pairs.size(); ++p) {
        const auto [a, b] = pairs[p];
        if (used[a] || used[b]) continue;
        used[a] = used[b] = true;
        current.push_back({anchors[a], anchors[b]});
        Choices(anchors, slots, p + 1, pairs, used, current, out);
        current.pop_back();
        used[a] = used[b] = false;
    }
}

std::vector<AreaLines> AreaChoices(const StageSimulator::AreaInfo& area) {
    std::vector<std::pair<size_t, size_t>> pairs;
    for (size_t i = 0; i < area.anchors.size(); ++i) {
        for (size_t j = i + 1; j < area.anchors.size(); ++j) pairs.emplace_back(i, j);
    }
    std::vector<bool> used(area.anchors.size(), false);
    AreaLines current;
    std::vector<AreaLines> out;
    if (area.slots > 0) Choices(area.anchors, area.slots, 0, pairs, used, current, out);
    return out;
}

// One decided line: the anchor a route reached, joined to one of the free anchors.
struct Decision {
    size_t area = 0;
    std::string anchor;
    std::vector<std::string> partners;
    size_t next = 0;  // the partner tried now is partners[next - 1]
    bool drawn = false;
    Levels parents;        // lines the route that reached the anchor ran on
    Levels conflicts;      // lines the failures below this decision depended on
    bool sawLeaf = false;  // a complete drawing was found below: step back one at a time
};

// What following every train over the lines drawn so far showed.
struct Follow {
    enum class Kind { AllArrive, Fails, Needs };
    Kind kind = Kind::AllArrive;
    Levels used;  // the decided lines the deciding route ran on
    size_t area = 0;
    std::string anchor;
};

float PlaneDistance(const eng::Vector3& a, const eng::Vector3& b) {
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

class Search {
public:
    Search(const std::filesystem::path& assets, int stageNumber, const StageSolver::Options& options,
           StageSolver::Stats& stats)
        : assets_(assets), stage_(stageNumber), options_(options), stats_(stats), begin_(Clock::now()) {}

    std::optional<StageSolver::Solution> Run(std::string* error);

private:
    bool OutOfTime() {
        if (options_.maxSeconds <= 0) return false;
        if (std::chrono::duration<double>(Clock::now() - begin_).count() < options_.maxSeconds) return false;
        stats_.gaveUp = true;
        return true;
    }
    bool BuildBoard(std::string* error);
    Follow FollowRoutes();
    int LevelOf(size_t area, const std::string& anchor) const;
    // Lines for every slot no decision filled; false when some area cannot take them.
    bool Complete(std::vector<std::pair<size_t, std::string>>& filled);
    Drawing CurrentDrawing() const;
    // Plays the kept drawings; a clear ends the search. Rebuilds the board afterwards.
    std::optional<StageSolver::Solution> PlayPending(std::string* error, bool rebuild);
    // Takes the line of the top decision back and draws its next partner; false when
    // none is left.
    bool Advance();
    // Pops the top decision, whose options are used up; false when the search is over.
    bool Exhausted();
    // Goes back to the deepest line of `nogood`; false when no line can change it.
    bool JumpBack(const Levels& nogood);
    void Undo(Decision& d);

    std::filesystem::path assets_;
    int stage_;
    StageSolver::Options options_;
    StageSolver::Stats& stats_;
    Clock::time_point begin_;
    std::unique_ptr<StageSimulator> board_;
    std::vector<StageSimulator::AreaInfo> areas_;
    std::map<const DrawArea*, size_t> areaIndex_;
    std::vector<Decision> stack_;
    std::vector<Drawing> pending_;
};

bool Search::BuildBoard(std::string* error) {
    board_ = std::make_unique<StageSimulator>(assets_, stage_);
    if (!board_->Ready()) {
        if (error) *error = board_->Error();
        board_.reset();
        return false;
    }
    areas_ = board_->Areas();
    areaIndex_.clear();
    for (size_t i = 0; i < areas_.size(); ++i) areaIndex_[board_->Area(i)] = i;
    // Back to where the search stood: the decided lines, in order.
    for (Decision& d : stack_) {
        d.drawn = d.next > 0 && board_->DrawLine(d.area, {d.anchor, d.partners[d.next - 1]});
        if (!d.drawn) {
            if (error) *error = "the board did not take a line again after it was rebuilt";
            return false;
        }
    }
    return true;
}

int Search::LevelOf(size_t area, const std::string& anchor) const {
    for (size_t i = 0; i < stack_.size(); ++i) {
        const Decision& d = stack_[i];
        if (!d.drawn || d.area != area) continue;
        if (d.anchor == anchor || d.partners[d.next - 1] == anchor) return static_cast<int>(i);
    }
    return -1;
}

// Every train's walk over the lines drawn so far, stopping at the first anchor a route
// reaches that has no line yet instead of failing there.
Follow Search::FollowRoutes() {
    ++stats_.drawings;
    Follow f;
    const StageSimulator::AreaStep step = [&](DrawArea& area, const eng::Vector3& p,
                                              bool& stop) -> std::optional<std::vector<eng::Vector3>> {
        const auto found = areaIndex_.find(&area);
        if (found == areaIndex_.end()) return std::nullopt;
        // The anchor the game would take: the first one within reach.
        const AnchorData* entry = nullptr;
        for (const auto& ref : area.m_cAnchorsData) {
            const AnchorData* anchor = ref.Get();
            if (anchor && PlaneDistance(anchor->Position(), p) <= ConstDefine::LinePanelDistance) {
                entry = anchor;
                break;
            }
        }
        if (!entry) return std::nullopt;
        const int level = LevelOf(found->second, entry->Name());
        if (level >= 0) {
            f.used.insert(level);
            return area.GetAnchors(p);
        }
        // A full area cannot take another line: the lines that filled it share the blame.
        int lines = 0;
        for (size_t k = 0; k < stack_.size(); ++k) {
            if (stack_[k].drawn && stack_[k].area == found->second) {
                f.used.insert(static_cast<int>(k));
                ++lines;
            }
        }
        if (lines >= areas_[found->second].slots) return std::nullopt;
        f.area = found->second;
        f.anchor = entry->Name();
        stop = true;
        return std::nullopt;
    };
    for (int i = 0; i < board_->TrainCount(); ++i) {
        f.used.clear();
        switch (board_->WalkRoute(i, step)) {
            case StageSimulator::Walk::Arrived:
                continue;
            case StageSimulator::Walk::Stopped:
                f.kind = Follow::Kind::Needs;
                return f;
            case StageSimulator::Walk::Failed:
                f.kind = Follow::Kind::Fails;
                return f;
        }
    }
    f.used.clear();
    return f;
}

bool Search::Complete(std::vector<std::pair<size_t, std::string>>& filled) {
    for (size_t a = 0; a < areas_.size(); ++a) {
        DrawArea* area = board_->Area(a);
        if (!area) return false;
        auto lines = [area] {
            return std::count_if(area->_DrawLineArray.begin(), area->_DrawLineArray.end(), [](const auto& l) {
                return l._DrawStatus == DrawArea::LineData::DrawStatus::EndDraw;
            });
        };
        while (lines() < areas_[a].slots) {
            std::vector<std::string> free;
            for (const auto& ref : area->m_cAnchorsData) {
                if (const AnchorData* anchor = ref.Get(); anchor && !area->IsTakenAnchor(*anchor))
                    free.push_back(anchor->Name());
            }
            bool drew = false;
            for (size_t i = 0; i < free.size() && !drew; ++i) {
                for (size_t j = i + 1; j < free.size() && !drew; ++j) {
                    drew = board_->DrawLine(a, {free[i], free[j]});
                    if (drew) filled.emplace_back(a, free[i]);
                }
            }
            if (!drew) return false;
        }
    }
    return true;
}

Drawing Search::CurrentDrawing() const {
    Drawing drawing;
    for (size_t a = 0; a < areas_.size(); ++a) {
        StageSimulator::AreaLines lines;
        if (const DrawArea* area = board_->Area(a)) {
            for (const auto& l : area->_DrawLineArray)
                lines.push_back({l._AnchorNameStart, l._AnchorNameEnd});
        }
        drawing.push_back(std::move(lines));
    }
    return drawing;
}

void Search::Undo(Decision& d) {
    if (d.drawn) board_->EraseLine(d.area, d.anchor);
    d.drawn = false;
}

bool Search::Advance() {
    Decision& d = stack_.back();
    Undo(d);
    while (d.next < d.partners.size()) {
        const std::string& partner = d.partners[d.next++];
        d.drawn = board_->DrawLine(d.area, {d.anchor, partner});
        if (d.drawn) return true;
        // A stroke the area refused: no telling what it depended on.
        for (int k = 0; k + 1 < static_cast<int>(stack_.size()); ++k) d.conflicts.insert(k);
    }
    return false;
}

bool Search::Exhausted() {
    Decision done = std::move(stack_.back());
    stack_.pop_back();
    if (stack_.empty()) return false;
    const int top = static_cast<int>(stack_.size()) - 1;
    if (done.sawLeaf) {
        stack_.back().sawLeaf = true;
        return true;
    }
    Levels nogood = done.conflicts;
    nogood.insert(done.parents.begin(), done.parents.end());
    nogood.erase(top + 1);
    return JumpBack(nogood);
}

bool Search::JumpBack(const Levels& nogood) {
    if (nogood.empty()) return false;
    const int target = *nogood.rbegin();
    while (static_cast<int>(stack_.size()) - 1 > target) {
        Undo(stack_.back());
        stack_.pop_back();
    }
    Decision& d = stack_.back();
    for (int level : nogood) {
        if (level != target) d.conflicts.insert(level);
    }
    return true;
}

std::optional<StageSolver::Solution> Search::PlayPending(std::string* error, bool rebuild) {
    if (pending_.empty()) return std::nullopt;
    board_.reset();
    std::vector<Drawing> batch = std::move(pending_);
    pending_.clear();
    for (const Drawing& drawing : batch) {
        if (OutOfTime()) return std::nullopt;
        ++stats_.played;
        std::string problem;
        StageSimulator::Outcome outcome =
            StageSimulator::Play(assets_, stage_, drawing, StageSimulator::RunOptions{}, &problem);
        if (!problem.empty()) {
            if (error) *error = problem;
            return std::nullopt;
        }
        if (outcome.result == StageSimulator::Result::Clear)
            return StageSolver::Solution{drawing, std::move(outcome)};
    }
    if (rebuild && !BuildBoard(error)) return std::nullopt;
    return std::nullopt;
}

std::optional<StageSolver::Solution> Search::Run(std::string* error) {
    if (!BuildBoard(error)) return std::nullopt;
    // Trains only set off once every draw area is connected; a board without any never starts.
    if (areas_.empty()) return std::nullopt;
    for (const StageSimulator::AreaInfo& area : areas_) {
        // An area that cannot take its lines can never be connected.
        if (area.slots <= 0 || static_cast<int>(area.anchors.size()) < 2 * area.slots) return std::nullopt;
    }

    bool searching = true;
    while (searching) {
        if (OutOfTime()) return std::nullopt;
        const Follow f = FollowRoutes();
        if (f.kind == Follow::Kind::Needs) {
            Decision d;
            d.area = f.area;
            d.anchor = f.anchor;
            d.parents = f.used;
            if (const DrawArea* area = board_->Area(f.area)) {
                for (const auto& ref : area->m_cAnchorsData) {
                    const AnchorData* anchor = ref.Get();
                    if (anchor && anchor->Name() != f.anchor && !area->IsTakenAnchor(*anchor))
                        d.partners.push_back(anchor->Name());
                }
            }
            stack_.push_back(std::move(d));
        } else if (f.kind == Follow::Kind::AllArrive) {
            std::vector<std::pair<size_t, std::string>> filled;
            if (Complete(filled) && board_->RoutesReachGoals()) {
                ++stats_.routed;
                pending_.push_back(CurrentDrawing());
            }
            for (const auto& [area, anchor] : filled) board_->EraseLine(area, anchor);
            for (Decision& d : stack_) d.sawLeaf = true;
            if (static_cast<int>(pending_.size()) >= std::max(1, options_.batch)) {
                if (auto solution = PlayPending(error, true)) return solution;
                if (!board_ || stats_.gaveUp) return std::nullopt;
            }
            if (stack_.empty()) break;
        } else {
            if (!JumpBack(f.used)) break;
        }
        // Next option of the deepest open decision, going back as options run out.
        while (!Advance()) {
            if (!Exhausted()) {
                searching = false;
                break;
            }
        }
    }
    return PlayPending(error, false);
}

// How a full run ended: its result, and the cars that failed first (on one frame).
struct RunEnd {
    StageSimulator::Result result = StageSimulator::Result::Undecided;
    bool collision = false;                           // the first failure is two trains meeting
    std::vector<std::pair<int, Vector2Int>> crashes;  // (train, cell), 0-based trains
    std::vector<std::pair<int, Vector2Int>> leads;    // of those, the lead cars
};

RunEnd ReadRun(const StageSimulator::Outcome& outcome) {
    RunEnd end;
    end.result = outcome.result;
    int64_t firstFrame = -1;
    for (const StageSimulator::Event& event : outcome.events) {
        if (event.text.find(" crashes (") == std::string::npos) continue;
        if (firstFrame >= 0 && event.frame != firstFrame) break;
        int train = 0, car = 0, column = 0, row = 0;
        char kind[16] = {};
        if (std::sscanf(event.text.c_str(), "train %d car %d crashes (%15[a-z]) on column %d, row %d", &train,
                        &car, kind, &column, &row) != 5)
            continue;
        firstFrame = event.frame;
        if (std::string(kind) == "collision") end.collision = true;
        end.crashes.emplace_back(train - 1, Vector2Int(column, row));
        if (car == 0) end.leads.emplace_back(train - 1, Vector2Int(column, row));
    }
    return end;
}

// Whether two trains could touch before the first derailment: both on one tile at about
// the same time. Trains run at one speed, so track length stands for time. Over every
// candidate of the shipped stages, trains met only when the later one came onto the tile
// less than 6 units after the earlier one's lead left it (its cargo car still there);
// kGap leaves room above that. A train that arrives stays on its goal tile.
bool MayMeet(const StageSimulator::RouteTrace& trace, bool anyShared) {
    constexpr float kGap = 9.0f;
    constexpr float kForever = 1e9f;
    const size_t trains = trace.tiles.size();
    float end = kForever;
    std::vector<std::vector<std::pair<float, float>>> spans(trains);
    for (size_t t = 0; t < trains; ++t) {
        float at = 0.0f;
        for (size_t k = 0; k < trace.tiles[t].size(); ++k) {
            const float length = k < trace.lengths[t].size() ? trace.lengths[t][k] : 10.0f;
            const bool home = trace.arrived[t] && k + 1 == trace.tiles[t].size();
            spans[t].emplace_back(at, home ? kForever : at + length);
            at += length;
        }
        if (!trace.arrived[t]) end = std::min(end, at);
    }
    for (size_t a = 0; a < trains; ++a) {
        for (size_t b = a + 1; b < trains; ++b) {
            for (size_t i = 0; i < trace.tiles[a].size(); ++i) {
                for (size_t j = 0; j < trace.tiles[b].size(); ++j) {
                    if (!(trace.tiles[a][i] == trace.tiles[b][j])) continue;
                    const auto [a0, a1] = spans[a][i];
                    const auto [b0, b1] = spans[b][j];
                    if (std::min(a0, b0) >= end) continue;
                    if (anyShared) return true;
                    const float late = a0 <= b0 ? b0 - a1 : a0 - b1;
                    if (late < kGap) return true;
                }
            }
        }
    }
    return false;
}

// Which drawings' runs must end alike. Until the first crash the trains do not touch each
// other's motion: every lead leaves the middle of its start tile on the same frame at the
// same speed and follows its own track, so the run up to the first crash follows from the
// track each lead comes onto until then. Time is counted here as the track a lead would
// have run without stopping (speed times time). A lead runs no farther than that; it
// falls behind by at most one frame's run at each tile it comes onto (the cart waits at
// the end of a tile's track for the frame's hand-on), so a lead whose walk ends in
// derailing after `track` units over `tiles` tiles has crashed by time track + tiles x
// kLagPerTile. A run that crashed by time T is decided by the tiles every lead comes onto
// before T: drawings that agree on those, and on how any walk ends before T, end their
// runs alike, on the same frame with the same crashes. kAhead spares a frame step and the
// cart's smooth curve through a tile's points, a little longer than the straight steps the
// walk measures; a run is filed under its horizon rounded up to kStep, so lookups try few
// horizons.
class SharedRuns {
public:
    // The run's end of a drawing with these routes, when an earlier run decides it.
    const RunEnd* Find(const StageSimulator::RouteTrace& trace) const {
        for (const auto& [step, runs] : byHorizon_) {
            const auto found = runs.find(Key(trace, step));
            if (found != runs.end()) return &found->second;
        }
        return nullptr;
    }
    void Add(const StageSimulator::RouteTrace& trace, const RunEnd& end) {
        const int step = Horizon(trace, end);
        byHorizon_[step].emplace(Key(trace, step), end);
    }

private:
    static constexpr float kLagPerTile = 1.0f;  // a frame at speed 10 and game speed 5 runs 0.83
    static constexpr float kAhead = 20.0f;
    static constexpr float kStep = 10.0f;
    static constexpr int kWhole = std::numeric_limits<int>::max();

    // Track a lead has run, from the middle of its start tile, when it comes onto tile k.
    static std::vector<float> Entries(const std::vector<float>& lengths) {
        std::vector<float> at;
        float along = lengths.empty() ? 0.0f : -0.5f * lengths.front();
        for (const float length : lengths) {
            at.push_back(along);
            along += length;
        }
        at.push_back(along);  // where the walk ends
        return at;
    }
    // The time by which the run has crashed, in kStep units rounded up, kAhead added; kWhole
    // when nothing bounds it (every walk arrives or goes round for ever).
    static int Horizon(const StageSimulator::RouteTrace& trace, const RunEnd& end) {
        float by = std::numeric_limits<float>::infinity();
        for (size_t t = 0; t < trace.tiles.size(); ++t) {
            if (trace.arrived[t] || trace.looped[t] || trace.tiles[t].empty()) continue;
            by = std::min(by, Entries(trace.lengths[t]).back() +
                                  kLagPerTile * static_cast<float>(trace.tiles[t].size()));
        }
        // A lead that crashed was on its crash tile: the run had not gone past that tile's
        // end. A lead that arrived stood still on its goal tile, so its tile bounds nothing.
        for (const auto& [train, cell] : end.leads) {
            if (train < 0 || static_cast<size_t>(train) >= trace.tiles.size()) continue;
            const auto& walk = trace.tiles[static_cast<size_t>(train)];
            const std::vector<float> at = Entries(trace.lengths[static_cast<size_t>(train)]);
            float last = -1.0f;
            for (size_t k = 0; k < walk.size(); ++k) {
                if (!(walk[k] == cell) || (trace.arrived[static_cast<size_t>(train)] && k + 1 == walk.size()))
                    continue;
                last = at[k + 1] + kLagPerTile * static_cast<float>(k + 1);
            }
            if (last >= 0.0f) by = std::min(by, last);
        }
        if (!std::isfinite(by)) return kWhole;
        return static_cast<int>(std::ceil((by + kAhead) / kStep));
    }
    // The tiles and tracks each lead comes onto before the horizon, and how each walk that
    // ends before it ends.
    static std::vector<uint64_t> Key(const StageSimulator::RouteTrace& trace, int step) {
        const float horizon =
            step == kWhole ? std::numeric_limits<float>::infinity() : static_cast<float>(step) * kStep;
        std::vector<uint64_t> key;
        for (size_t t = 0; t < trace.tiles.size(); ++t) {
            const size_t head = key.size();
            key.push_back(0);
            const std::vector<float> at = Entries(trace.lengths[t]);
            size_t k = 0;
            for (; k < trace.tiles[t].size() && (k == 0 || at[k] <= horizon); ++k) {
                key.push_back((static_cast<uint64_t>(static_cast<uint32_t>(trace.tiles[t][k].x)) << 32) |
                              static_cast<uint32_t>(trace.tiles[t][k].y));
                key.push_back(trace.tracks[t][k]);
            }
            const bool whole = k == trace.tiles[t].size() && at[k] <= horizon;
            key[head] = (static_cast<uint64_t>(k) << 2) | (whole ? (trace.arrived[t]  ? 1u
                                                                    : trace.looped[t] ? 2u
                                                                                      : 3u)
                                                                 : 0u);
        }
        return key;
    }

    std::map<int, std::map<std::vector<uint64_t>, RunEnd>> byHorizon_;
};

bool Near(const Vector2Int& a, const Vector2Int& b) {
    return std::abs(a.x - b.x) <= 1 && std::abs(a.y - b.y) <= 1;
}

// How many tiles a changed drawing runs past the change before it fails: per train whose
// walk leaves the first clear's and that runs onto the changed area, the tiles from where
// the walks part to the failure (the crash's tile in a run that ends in a collision, else
// the end of a walk that derails). None when no train runs onto the change (the line
// meets no train: no mistake that looks right at all).
std::optional<int> ChangeReach(const StageSimulator::RouteTrace& changed,
                               const StageSimulator::RouteTrace& solution, const Vector2Int& area,
                               const RunEnd* run) {
    int best = -1;
    int longest = -1;
    for (size_t t = 0; t < changed.tiles.size() && t < solution.tiles.size(); ++t) {
        const auto& walk = changed.tiles[t];
        const auto& kept = solution.tiles[t];
        size_t parted = 0;
        while (parted < walk.size() && parted < kept.size() && walk[parted] == kept[parted]) ++parted;
        if (parted == walk.size() && walk.size() == kept.size()) continue;
        if (changed.refusedBy[t] == area) continue;
        const int past = static_cast<int>(walk.size() - parted);
        longest = std::max(longest, past);
        if (run && run->collision) {
            for (const auto& [train, cell] : run->crashes) {
                if (train != static_cast<int>(t)) continue;
                int reach = past;
                for (size_t k = 0; k < walk.size(); ++k) {
                    if (!Near(walk[k], cell)) continue;
                    reach = k < parted ? 0 : static_cast<int>(k - parted) + 1;
                    if (k >= parted) break;
                }
                best = std::max(best, reach);
            }
        } else if (!changed.arrived[t]) {
            best = std::max(best, past);
        }
    }
    if (longest < 0) return std::nullopt;
    // No train that left the clear's routes failed: the change looks right to the end.
    return best >= 0 ? best : longest;
}

// Whether a drawing shows an area's lines as worth a thought: some train runs through it
// and none is refused there or derails within two tiles past it.
bool Considered(const StageSimulator::RouteTrace& trace, const Vector2Int& area) {
    bool through = false;
    for (size_t t = 0; t < trace.tiles.size(); ++t) {
        if (trace.refusedBy[t] == area) return false;
        const auto& walk = trace.tiles[t];
        const auto last = std::find(walk.rbegin(), walk.rend(), area);
        if (last == walk.rend()) continue;
        through = true;
        const size_t past = static_cast<size_t>(last - walk.rbegin());
        if (!trace.arrived[t] && past <= 2) return false;
    }
    return through;
}

bool Sharing(const StageSimulator::RouteTrace& trace, int a, int b, const Vector2Int& cell) {
    if (a < 0 || b < 0 || a >= static_cast<int>(trace.tiles.size()) ||
        b >= static_cast<int>(trace.tiles.size()))
        return false;
    for (const Vector2Int& x : trace.tiles[static_cast<size_t>(a)]) {
        if (!Near(x, cell)) continue;
        for (const Vector2Int& y : trace.tiles[static_cast<size_t>(b)])
            if (y == x) return true;
    }
    return false;
}

}  // namespace

std::optional<StageSolver::Solution> StageSolver::Solve(const std::filesystem::path& assets, int stageNumber,
                                                        std::string* error, Stats* stats,
                                                        const Options& options) {
    Stats local;
    Stats& s = stats ? *stats : local;
    s = Stats{};
    if (error) error->clear();
    const auto begin = Clock::now();
    Search search(assets, stageNumber, options, s);
    std::optional<Solution> solution = search.Run(error);
    s.seconds = std::chrono::duration<double>(Clock::now() - begin).count();
    if (solution) s.gaveUp = false;
    return solution;
}

std::optional<StageSolver::Solution> StageSolver::Solve(const std::filesystem::path& assets, int stageNumber,
                                                        std::string* error, Stats* stats) {
    return Solve(assets, stageNumber, error, stats, Options{});
}

std::vector<AreaLines> StageSolver::Candidates(const StageSimulator::AreaInfo& area) {
    return AreaChoices(area);
}

std::optional<StageSolver::Survey> StageSolver::SurveyAll(const std::filesystem::path& assets,
                                                          int stageNumber, std::string* error,
                                                          const SurveyOptions& options) {
    if (error) error->clear();
    Survey survey;
    std::vector<std::vector<AreaLines>> choices;
    struct ToPlay {
        long long index = 0;
        Drawing drawing;
        bool routed = false;
        bool idleLine = false;  // some line carries no train
        StageSimulator::RouteTrace routes;
    };
    std::vector<ToPlay> plays;
    std::vector<Vector2Int> areaCells;
    // Per area and candidate: whether some drawing with it runs a train on past the area
    // for more than two tiles and refuses none there.
    std::vector<std::vector<bool>> open;
    auto drawingOf = [&choices](const std::vector<size_t>& pick) {
        Drawing drawing;
        for (size_t i = 0; i < choices.size(); ++i) drawing.push_back(choices[i][pick[i]]);
        return drawing;
    };
    auto indexOf = [&choices](const std::vector<size_t>& pick) {
        long long n = 0;
        for (size_t i = 0; i < choices.size(); ++i)
            n = n * static_cast<long long>(choices[i].size()) + static_cast<long long>(pick[i]);
        return n;
    };
    {
        StageSimulator board(assets, stageNumber);
        if (!board.Ready()) {
            if (error) *error = board.Error();
            return std::nullopt;
        }
        survey.trains = board.TrainCount();
        long long total = board.Areas().empty() ? 0 : 1;
        for (const StageSimulator::AreaInfo& area : board.Areas()) {
            choices.push_back(AreaChoices(area));
            survey.areaChoices.push_back(static_cast<long long>(choices.back().size()));
            survey.slots += area.slots;
            total *= static_cast<long long>(choices.back().size());
            if (total > std::min(kMaxDrawings, options.maxDrawings)) {
                if (error)
                    *error = "more than " + std::to_string(std::min(kMaxDrawings, options.maxDrawings)) +
                             " candidate drawings";
                return std::nullopt;
            }
        }
        survey.drawings = total;
        survey.areas = board.Areas();
        for (const StageSimulator::AreaInfo& area : board.Areas()) areaCells.push_back(area.cell);
        for (const auto& area : choices) open.emplace_back(area.size(), false);
        std::vector<size_t> pick(choices.size(), 0);
        // Only the areas whose candidate changed are drawn again (most often the last one).
        constexpr size_t kUndrawn = static_cast<size_t>(-1);
        std::vector<size_t> drawn(choices.size(), kUndrawn);
        board.EraseAllLines();
        for (long long n = 0; n < total; ++n) {
            bool fits = true;
            for (size_t i = 0; i < choices.size() && fits; ++i) {
                if (drawn[i] == pick[i]) continue;
                fits = board.RedrawArea(i, choices[i][pick[i]]).empty();
                drawn[i] = fits ? pick[i] : kUndrawn;
            }
            if (fits) {
                Drawing drawing = drawingOf(pick);
                StageSimulator::RouteTrace trace = board.TraceRoutes();
                for (size_t i = 0; i < choices.size(); ++i) {
                    if (!open[i][pick[i]] && Considered(trace, areaCells[i])) open[i][pick[i]] = true;
                }
                const bool idle = static_cast<int>(trace.lines.size()) < survey.slots;
                if (trace.reachesGoals || MayMeet(trace, options.playEveryMeeting)) {
                    const bool routed = trace.reachesGoals;
                    plays.push_back({n, std::move(drawing), routed, idle, std::move(trace)});
                }
            }
            for (size_t i = choices.size(); i-- > 0;) {
                if (++pick[i] < choices[i].size()) break;
                pick[i] = 0;
            }
        }
    }
    std::map<long long, RunEnd> runs;
    // How the runs of drawings that cannot clear ended.
    SharedRuns ended;
    std::vector<const ToPlay*> clears;
    std::vector<size_t> best(choices.size(), 0);  // the first clear's picks, area by area
    // Whether two trains that met did so on a tile both run over in a clear.
    auto timedBy = [&](const RunEnd& end) {
        for (const ToPlay* clear : clears) {
            for (const auto& [a, cell] : end.crashes) {
                for (const auto& [b, other] : end.crashes) {
                    if (a != b && (Sharing(clear->routes, a, b, cell) || Sharing(clear->routes, a, b, other)))
                        survey.timed = true;
                }
            }
        }
    };
    // A run in full; false when the drawing did not fit the board.
    auto run = [&](const ToPlay& play) {
        ++survey.fullRuns;
        const bool share = options.shareRuns && !play.routed;
        if (const RunEnd* same = share ? ended.Find(play.routes) : nullptr) {
            const RunEnd& end = runs[play.index] = *same;
            if (end.collision) {
                ++survey.collisions;
                survey.collided.push_back(play.index);
                timedBy(end);
            }
            return true;
        }
        std::string problem;
        StageSimulator::Outcome outcome =
            StageSimulator::Play(assets, stageNumber, play.drawing, StageSimulator::RunOptions{}, &problem);
        if (!problem.empty()) {
            if (error) *error = problem;
            return false;
        }
        ++survey.gameRuns;
        const RunEnd& end = runs[play.index] = ReadRun(outcome);
        if (share) ended.Add(play.routes, end);
        if (end.collision) {
            ++survey.collisions;
            survey.collided.push_back(play.index);
            timedBy(end);
        }
        // Only a drawing whose routes reach every goal can clear; anything else is a run
        // the routes got wrong, and it counts as lost.
        if (outcome.result != StageSimulator::Result::Clear || !play.routed) return true;
        ++survey.clears;
        clears.push_back(&play);
        if (play.idleLine) ++survey.idleClears;
        if (!survey.first) {
            survey.first = Solution{play.drawing, std::move(outcome)};
            long long n = play.index;
            for (size_t i = choices.size(); i-- > 0;) {
                best[i] = static_cast<size_t>(n % static_cast<long long>(choices[i].size()));
                n /= static_cast<long long>(choices[i].size());
            }
        }
        return true;
    };
    for (const ToPlay& play : plays) {
        if (!play.routed) continue;
        ++survey.routed;
        if (!survey.first) ++survey.playedBeforeClear;
        if (!run(play)) return std::nullopt;
    }
    // Traps run before the clear they share a tile with.
    for (const auto& [index, end] : runs) {
        if (end.collision) timedBy(end);
    }
    // Where trains may meet, only once something clears: the changes of the first clear
    // first (reach needs how they end), then the rest, unless enough is known.
    if (!survey.first) return survey;
    auto neighbour = [&](long long index) {
        int differ = 0;
        for (size_t i = choices.size(); i-- > 0;) {
            const long long size = static_cast<long long>(choices[i].size());
            differ += static_cast<size_t>(index % size) != best[i] ? 1 : 0;
            index /= size;
        }
        return differ == 1;
    };
    for (const bool near : {true, false}) {
        for (const ToPlay& play : plays) {
            if (play.routed || neighbour(play.index) != near) continue;
            if (!near && options.enoughCollisions > 0 && survey.collisions >= options.enoughCollisions &&
                survey.timed)
                break;
            if (!run(play)) return std::nullopt;
        }
    }

    std::sort(survey.collided.begin(), survey.collided.end());
    StageSimulator board(assets, stageNumber);
    if (!board.Ready() || !board.Draw(survey.first->drawing).empty()) return survey;
    survey.firstRoutes = board.TraceRoutes();
    auto sameLine = [](const Line& a, const Line& b) {
        return (a.from == b.from && a.to == b.to) || (a.from == b.to && a.to == b.from);
    };
    for (size_t i = 0; i < choices.size(); ++i) {
        if (std::count(open[i].begin(), open[i].end(), true) > 1) ++survey.decisions;
        for (size_t c = 0; c < choices[i].size(); ++c) {
            if (c == best[i]) continue;
            std::vector<size_t> pick = best;
            pick[i] = c;
            const auto found = runs.find(indexOf(pick));
            const RunEnd* ended = found == runs.end() ? nullptr : &found->second;
            if (ended && ended->result == StageSimulator::Result::Clear) continue;
            board.EraseAllLines();
            if (!board.Draw(drawingOf(pick)).empty()) continue;
            const std::optional<int> reach =
                ChangeReach(board.TraceRoutes(), survey.firstRoutes, areaCells[i], ended);
            size_t kept = 0;
            for (const Line& line : choices[i][c]) {
                for (const Line& other : choices[i][best[i]]) kept += sameLine(line, other) ? 1 : 0;
            }
            if (reach && kept + 1 == choices[i][c].size()) survey.changeReach.push_back(*reach);
        }
    }
    std::sort(survey.changeReach.begin(), survey.changeReach.end());
    if (const size_t n = survey.changeReach.size(); n > 0)
        survey.reach = n % 2 ? survey.changeReach[n / 2]
                             : 0.5 * (survey.changeReach[n / 2 - 1] + survey.changeReach[n / 2]);
    return survey;
}

std::optional<StageSolver::Survey> StageSolver::SurveyAll(const std::filesystem::path& assets,
                                                          int stageNumber, std::string* error) {
    return SurveyAll(assets, stageNumber, error, SurveyOptions{});
}

std::optional<long long> StageSolver::IdleClears(const std::filesystem::path& assets, int stageNumber,
                                                 std::string* error, long long maxDrawings) {
    std::vector<Drawing> idle;
    {
        StageSimulator board(assets, stageNumber);
        if (!board.Ready()) {
            if (error) *error = board.Error();
            return std::nullopt;
        }
        std::vector<std::vector<AreaLines>> choices;
        long long total = 1;
        int slots = 0;
        for (const StageSimulator::AreaInfo& area : board.Areas()) {
            choices.push_back(AreaChoices(area));
            slots += area.slots;
            total *= static_cast<long long>(choices.back().size());
            if (total > std::min(kMaxDrawings, maxDrawings)) {
                if (error) *error = "more than " + std::to_string(std::min(kMaxDrawings, maxDrawings)) +
                                    " candidate drawings";
                return std::nullopt;
            }
        }
        if (choices.empty()) return 0;
        // Candidates in the survey's order: the last area's choice turns fastest.
        std::vector<size_t> pick(choices.size(), 0);
        for (long long n = 0; n < total; ++n) {
            Drawing drawing;
            for (size_t i = 0; i < choices.size(); ++i) drawing.push_back(choices[i][pick[i]]);
            board.EraseAllLines();
            if (board.Draw(drawing).empty()) {
                const StageSimulator::RouteTrace trace = board.TraceRoutes();
                if (trace.reachesGoals && static_cast<int>(trace.lines.size()) < slots)
                    idle.push_back(std::move(drawing));
            }
            for (size_t i = choices.size(); i-- > 0 && ++pick[i] == choices[i].size();) pick[i] = 0;
        }
    }
    long long clears = 0;
    for (const Drawing& drawing : idle) {
        std::string problem;
        const StageSimulator::Outcome outcome =
            StageSimulator::Play(assets, stageNumber, drawing, StageSimulator::RunOptions{}, &problem);
        if (!problem.empty()) {
            if (error) *error = problem;
            return std::nullopt;
        }
        if (outcome.result == StageSimulator::Result::Clear) ++clears;
    }
    return clears;
}
