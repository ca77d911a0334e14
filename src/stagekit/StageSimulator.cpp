/*
 * Plays one stage without a window on the game's own objects: the constructor builds the scene and
 * waits for the anchors, a drawing is checked and stroked in, and frames are stepped until a
 * result appears. Each step is followed by a comparison of the trains with what was last seen, and
 * the differences become the event log that is returned and hashed. Separately, routes can be
 * walked tile by tile without moving any train, using a cache of hops between tiles. The two ways
 * share the board and the lines drawn on it, so a trace holds just until the lines change.
 */
#include "src/stagekit/StageSimulator.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <tuple>

#include "engine/core/Core.h"
#include "engine/input/Input.h"
#include "engine/path/PathCart.h"
#include "engine/path/SmoothPath.h"
#include "engine/storage/AssetPaths.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/PlayerPrefs.h"
#include "src/board/StageDataConfig.h"
#include "src/board/StageManager.h"
#include "src/board/TileCatalogue.h"
#include "src/common/ConstDefine.h"
#include "src/content/TrainModelTemplates.h"
#include "src/drawing/DrawArea.h"
#include "src/drawing/DrawAreaManager.h"
#include "src/drawing/FingerStroke.h"
#include "src/economy/SelectSkinData.h"
#include "src/game/GameSceneManager.h"
#include "src/game/MainGameManager.h"
#include "src/shell/GameFlowManager.h"
#include "src/trains/RunTrainData.h"
#include "src/trains/TrainClass.h"
#include "src/trains/TrainManager.h"

namespace {

constexpr const char* kSceneName = "StageSimulation";
// Frames the set-up may take before the anchors count as stuck.
constexpr int kSetUpFrames = 120;
// Far above the board in every view the game uses while trains run.
const eng::Vector2 kSky(360.0f, 1270.0f);

// These words end up in the event text and so in Hash; rewording one changes the hash of a run
// with a crash.
const char* KindName(TrainClass::eGameoverType type) {
    switch (type) {
        case TrainClass::eGameoverType::Collision:
            return "collision";
        case TrainClass::eGameoverType::Derailment:
            return "derailment";
        default:
            return "none";
    }
}

// Goes through the live list and skips emptied references, so a name that was there at set-up can
// give null later. Callers test for that before drawing.
AnchorData* FindAnchor(const DrawArea& area, const std::string& name) {
    for (const auto& ref : area.m_cAnchorsData) {
        if (AnchorData* anchor = ref.Get(); anchor && anchor->Name() == name) return anchor;
    }
    return nullptr;
}

// The game caches its tables and tile catalogue for one asset root; another root empties them.
void UseAssetRoot(const std::filesystem::path& assets) {
    std::error_code ec;
    // Both paths are made canonical first, so that two spellings of one folder, such as "assets"
    // and "./assets", compare equal and the loaded tables are kept.
    const std::filesystem::path wanted = std::filesystem::weakly_canonical(assets, ec);
    const std::filesystem::path current = std::filesystem::weakly_canonical(eng::AssetPaths::AssetRoot(), ec);
    if (wanted == current) return;
    eng::AssetPaths::SetAssetRoot(assets);
    StageDataConfig::ResetForTests();
    TileCatalogue::ResetShared();
    SelectSkinData::ResetForTests();
}

// One line as a finger draws it, along the shared finger stroke.
void StrokeLine(DrawArea& area, const StageSimulator::Line& line) {
    // A missing anchor ends this without a word, which is why StrokeArea and DrawLine look both
    // names up first and report the failure themselves.
    const AnchorData* from = FindAnchor(area, line.from);
    const AnchorData* to = FindAnchor(area, line.to);
    if (!from || !to) return;
    const std::vector<eng::Vector3> path = FingerStroke::Between(*from, *to);
    area.StartPos(path.front());
    // The first and last points go to StartPos and EndPos, so just the inner ones are added: of
    // five points, indices 1 to 3.
    for (size_t k = 1; k + 1 < path.size(); ++k) area.AddPos(path[k]);
    area.EndPos(path.back());
}

}  // namespace

// A failure sets error_ and returns early rather than throwing, so the object exists either way
// and Ready() has to be asked before it is used. The order matters: asset root, then store and
// preferences, then engine and scene, because each later step reads what the earlier ones set.
StageSimulator::StageSimulator(const std::filesystem::path& assets, int stageNumber) {
    UseAssetRoot(assets);
    // The preferences are kept in memory for this play alone. PlayerPrefs is handed a bare pointer
    // while store_ keeps the ownership, so the pointer has to be cleared before store_ goes.
    store_ = std::make_unique<eng::KeyValueStore>(std::filesystem::path(eng::KeyValueStore::kInMemory));
    eng::PlayerPrefs::SetStore(store_.get());
    eng::PlayerPrefs::SetInt(ConstDefine::SAVENAME_STAGE_NUM, stageNumber);
    eng::PlayerPrefs::SetInt(ConstDefine::SAVENAME_SELECT_SKIN_NUM, 1);
    eng::PlayerPrefs::SetInt(ConstDefine::SAVENAME_SHOWSCRATCHCNT, 3);

    engine_ = std::make_unique<eng::Engine>(eng::EngineOptions{});
    MainGameBuilder::RegisterTemplates(engine_->prefabs());
    TrainModelTemplates::Register(engine_->prefabs());
    // The callback runs when the scene is loaded and fills objects_ through the captured this;
    // until then the references in it are empty.
    engine_->RegisterScene(kSceneName, [this] {
        eng::GameObject::Create("GameFlowManager")->AddComponent<GameFlowManager>();
        objects_ = MainGameBuilder::Build();
    });
    engine_->LoadSceneImmediate(kSceneName);
    engine_->Step();

    if (!Game()) {
        // The new phase machine gave way to one that already runs.
        error_ = "another main game is running; one simulation at a time";
        return;
    }
    StageManager* board = objects_.board.Get();
    // Comparing the name catches a game that loaded some other stage than the one asked for, which
    // would otherwise be played under the wrong number.
    if (!board || board->MapWidth() == 0 || board->PlayStageName != StageManager::StageName(stageNumber)) {
        error_ =
            StageManager::StageName(stageNumber) + " cannot be built from " + assets.string() +
            (board && !board->PlayStageName.empty() ? " (the game loads " + board->PlayStageName + ")" : "");
        return;
    }
    DrawAreaManager* manager = Game() ? Game()->m_cDrawAreaManager.Get() : nullptr;
    if (!manager) {
        error_ = "the main game has no draw area manager";
        return;
    }
    // The anchors settle over a few frames (mask, then the dead-end sensors).
    auto settled = [manager] {
        // An emptied reference counts as settled, so it cannot hold the set-up until the frame
        // limit.
        return std::all_of(manager->m_cDrawAreas.begin(), manager->m_cDrawAreas.end(),
                           [](const eng::Ref<DrawArea>& a) { return !a || a->IsAnchorSettingEnd(); });
    };
    for (int i = 0; i < kSetUpFrames && !settled(); ++i) engine_->Step();
    // Asked again because the loop also ends when its frames are used up, whether or not the
    // anchors settled.
    if (!settled()) {
        error_ = board->PlayStageName + ": the draw areas never finished their anchor set-up";
        return;
    }
    // One entry is pushed per reference, even an emptied one, which gets a blank AreaInfo. That
    // keeps index i here the same area as Area(i); skipping an entry would shift the ones after
    // it.
    for (const auto& ref : manager->m_cDrawAreas) {
        AreaInfo info;
        if (const DrawArea* area = ref.Get()) {
            info.cell = area->PanelPos;
            info.slots = static_cast<int>(area->_DrawLineArray.size());
            for (const auto& anchor : area->m_cAnchorsData) {
                if (anchor) info.anchors.push_back(anchor->Name());
            }
        }
        areas_.push_back(std::move(info));
    }

    // The title screen's start: the main game screen shows and drawing begins.
    if (GameFlowManager* flow = GameFlowManager::Instance())
        flow->CurrentGameScene(GameFlowManager::eGameScene::MAIN_GAME);
    if (GameSceneManager* scene = objects_.scene.Get()) scene->StartGameFunc();
    // Takes a first reading before any Step, so that later frames are compared with the state at
    // the start.
    Observe();
}

// The references go first, then the engine, while the store is still installed for whatever asks
// for preferences during the teardown. PlayerPrefs is cleared last, and store_ itself is freed
// after this body, so no pointer to a dead store stays behind.
StageSimulator::~StageSimulator() {
    objects_ = {};
    engine_.reset();
    eng::PlayerPrefs::SetStore(nullptr);
}

MainGameManager* StageSimulator::Game() const { return objects_.game.Get(); }
StageManager* StageSimulator::Board() const { return objects_.board.Get(); }

// Looks the area up afresh on each call and gives null when the game, the manager or the area is
// gone or the index is out of range, so callers need not keep pointers between frames.
DrawArea* StageSimulator::Area(size_t index) const {
    const MainGameManager* game = Game();
    const DrawAreaManager* manager = game ? game->m_cDrawAreaManager.Get() : nullptr;
    if (!manager || index >= manager->m_cDrawAreas.size()) return nullptr;
    return manager->m_cDrawAreas[index].Get();
}

int StageSimulator::TrainCount() const {
    const StageManager* board = Board();
    return board ? board->GetCurrentStageTrainNum() : 0;
}

int64_t StageSimulator::Frame() const { return engine_->time().frameCount; }

// Compares with the snapshot in areas_ and leaves the board untouched. The first misfit found is
// the one reported.
std::string StageSimulator::CheckDrawing(const Drawing& drawing) const {
    if (!Ready()) return error_;
    if (drawing.size() != areas_.size()) {
        return "the stage has " + std::to_string(areas_.size()) + " draw area(s), the drawing " +
               std::to_string(drawing.size());
    }
    for (size_t i = 0; i < drawing.size(); ++i) {
        const AreaInfo& area = areas_[i];
        const std::string where = "draw area " + std::to_string(i + 1) + " (column " +
                                  std::to_string(area.cell.x) + ", row " + std::to_string(area.cell.y) + ")";
        if (static_cast<int>(drawing[i].size()) != area.slots) {
            return where + " takes " + std::to_string(area.slots) + " line(s), the drawing has " +
                   std::to_string(drawing[i].size());
        }
        // Starts empty for each area, so two areas may use the same anchor name. Within one area,
        // lines A-B and B-C fail on B, and a line from A to A fails on its second end.
        std::set<std::string> used;
        for (const Line& line : drawing[i]) {
            for (const std::string* name : {&line.from, &line.to}) {
                if (std::find(area.anchors.begin(), area.anchors.end(), *name) == area.anchors.end()) {
                    std::string known;
                    for (const std::string& a : area.anchors) known += (known.empty() ? "" : ", ") + a;
                    return where + " has no anchor \"" + *name + "\" (it has " + known + ")";
                }
                if (!used.insert(*name).second) return where + " uses " + *name + " for two line ends";
            }
        }
    }
    return "";
}

std::string StageSimulator::Draw(const Drawing& drawing) {
    // The whole drawing is checked before the first stroke, so a misfit leaves the board as it
    // was. A failure in StrokeArea comes later, with the earlier areas already drawn.
    if (std::string problem = CheckDrawing(drawing); !problem.empty()) return problem;
    for (size_t i = 0; i < drawing.size(); ++i) {
        if (std::string problem = StrokeArea(i, drawing[i], false); !problem.empty()) return problem;
    }
    return "";
}

std::string StageSimulator::StrokeArea(size_t index, const AreaLines& lines, bool erase) {
    DrawArea* area = Area(index);
    if (!area) return "draw area " + std::to_string(index + 1) + " is gone";
    if (erase) area->ResetDrawLine();
    for (const Line& line : lines) {
        // Looked up before each line, on the live area, because StrokeLine would skip a lost
        // anchor silently.
        if (!FindAnchor(*area, line.from) || !FindAnchor(*area, line.to))
            return "draw area " + std::to_string(index + 1) + " lost an anchor";
        StrokeLine(*area, line);
    }
    // Asked once after the last line, since an area with several slots may be unfinished in
    // between.
    if (!area->IsConnect())
        return "draw area " + std::to_string(index + 1) + " did not connect after its lines were drawn";
    return "";
}

bool StageSimulator::DrawLine(size_t index, const Line& line) {
    DrawArea* area = Area(index);
    if (!area || line.from == line.to || !FindAnchor(*area, line.from) || !FindAnchor(*area, line.to))
        return false;
    StrokeLine(*area, line);
    // The answer is read back from the slots rather than assumed from the stroke. Direction
    // counts: a slot that runs from B to A does not match a line from A to B.
    return std::any_of(area->_DrawLineArray.begin(), area->_DrawLineArray.end(), [&](const auto& drawn) {
        return drawn._DrawStatus == DrawArea::LineData::DrawStatus::EndDraw &&
               drawn._AnchorNameStart == line.from && drawn._AnchorNameEnd == line.to;
    });
}

void StageSimulator::EraseAllLines() {
    for (size_t i = 0; i < areas_.size(); ++i) {
        if (DrawArea* area = Area(i)) area->ResetDrawLine();
    }
}

// The old lines are taken back before the new ones are tried, so after a failure the area no
// longer has them. CheckDrawing is not called here; the caller passes lines that fit the area's
// slots.
std::string StageSimulator::RedrawArea(size_t index, const AreaLines& lines) {
    return StrokeArea(index, lines, true);
}

bool StageSimulator::EraseLine(size_t index, const std::string& name) {
    DrawArea* area = Area(index);
    const AnchorData* anchor = area ? FindAnchor(*area, name) : nullptr;
    if (!anchor || !area->IsTakenAnchor(*anchor)) return false;
    // The touch lands a little inward of the anchor, in the direction its name gives. Starting and
    // ending at this same point makes it a tap and not a stroke.
    const eng::Vector3 at = anchor->Position() + FingerStroke::Inward(name) * FingerStroke::TouchInset;
    area->StartPos(at);
    area->EndPos(at);
    // Success means that the anchor was taken before and is free now; an unknown or free anchor
    // has already returned false above.
    return !area->IsTakenAnchor(*anchor);
}

int StageSimulator::RouteTrace::SharedTiles() const {
    // A set of trains per cell, so a train that crosses its own track counts once there. If train
    // 0 runs over (1,1) twice and train 1 over (1,1) and (2,1), the result is 1.
    std::map<std::pair<int, int>, std::set<size_t>> users;
    for (size_t train = 0; train < tiles.size(); ++train) {
        for (const Vector2Int& cell : tiles[train]) users[{cell.x, cell.y}].insert(train);
    }
    return static_cast<int>(
        std::count_if(users.begin(), users.end(), [](const auto& entry) { return entry.second.size() > 1; }));
}

// Walks each train in turn with the lines as they are now. The per-train lists grow together, one
// entry per train, so the same index means the same train in each. Without a board the trace is
// empty and reachesGoals stays false.
StageSimulator::RouteTrace StageSimulator::TraceRoutes() {
    RouteTrace trace;
    if (!Board()) return trace;
    std::set<std::pair<size_t, size_t>> lines;
    // Only finished areas carry a train; the line slot it runs on is the one that ends
    // at the anchor next to p.
    const AreaStep connected = [&](DrawArea& area, const eng::Vector3& p,
                                   bool&) -> std::optional<std::vector<eng::Vector3>> {
        if (!area.IsConnect()) {
            // The entry of the train now walking: the loop below adds it before the walk begins,
            // so back() exists here.
            trace.refusedBy.back() = area.PanelPos;
            return std::nullopt;
        }
        for (size_t a = 0; a < areas_.size(); ++a) {
            // The walk hands over just a reference, so the index is found by comparing addresses;
            // the trace names areas by index.
            if (Area(a) != &area) continue;
            for (const auto& ref : area.m_cAnchorsData) {
                const AnchorData* anchor = ref.Get();
                if (!anchor) continue;
                const eng::Vector3 d = anchor->Position() - p;
                // Measured on the ground plane, without height. The first anchor near enough is
                // taken as the entry, and the break below ends the search there.
                if (std::hypot(d.x, d.z) > ConstDefine::LinePanelDistance) continue;
                for (size_t slot = 0; slot < area._DrawLineArray.size(); ++slot) {
                    const DrawArea::LineData& line = area._DrawLineArray[slot];
                    if (line._AnchorNameStart == anchor->Name() || line._AnchorNameEnd == anchor->Name())
                        lines.insert({a, slot});
                }
                break;
            }
        }
        std::optional<std::vector<eng::Vector3>> points = area.GetAnchors(p);
        if (!points) trace.refusedBy.back() = area.PanelPos;
        return points;
    };
    bool all = true;
    WalkLog log;
    for (int i = 0; i < TrainCount(); ++i) {
        trace.refusedBy.emplace_back(-1, -1);
        // The lists were moved out for the previous train, so each walk starts from a fresh log.
        log = WalkLog{};
        const bool arrived = WalkRoute(i, connected, &log) == Walk::Arrived;
        trace.tiles.push_back(std::move(log.visited));
        trace.lengths.push_back(std::move(log.lengths));
        trace.tracks.push_back(std::move(log.tracks));
        trace.looped.push_back(log.looped);
        trace.arrived.push_back(arrived);
        all = all && arrived;
    }
    trace.reachesGoals = all;
    // The set has already sorted the pairs and dropped repeats, so two traces of the same routes
    // compare equal whatever order the trains used the lines in.
    trace.lines.assign(lines.begin(), lines.end());
    return trace;
}

StageSimulator::Walk StageSimulator::WalkRoute(int train, const AreaStep& throughArea, WalkLog* log) {
    StageManager* board = Board();
    if (!board) return Walk::Failed;
    const Vector2Int start = board->GetTrainStartPos(train);  // (row, column)
    const Vector2Int goal = board->GetTrainGoalPos(train);
    // Start and goal come as (row, column), while a tile's placing cell is (column, row), hence
    // the swap: a goal at (2, 5) is compared as cell (5, 2). The same swap is in the IsOnBoard and
    // GetData calls, but not in GetStartPanelDir.
    const Vector2Int goalCell(goal.y, goal.x);
    if (!board->IsOnBoard(start.y, start.x)) return Walk::Failed;
    PanelData* tile = board->GetData(start.y, start.x);
    std::optional<PanelData::Points> points = board->GetStartPanelDir(start.x, start.y, train);
    if (!tile || !points || points->empty()) return Walk::Failed;
    Vector2Int cell = tile->PanelPos;
    // Adds up the ground distances between neighbouring points: (0,0), (3,4), (3,6) give 5 + 2 =
    // 7. A single point gives 0.
    const auto along = [](const std::vector<eng::Vector3>& path) {
        float sum = 0.0f;
        for (size_t k = 1; k < path.size(); ++k)
            sum += std::hypot(path[k].x - path[k - 1].x, path[k].z - path[k - 1].z);
        return sum;
    };
    // FNV-1a over the points' bits: equal hashes stand for the very same track.
    const auto hashOf = [](const std::vector<eng::Vector3>& path) {
        uint64_t hash = 1469598103934665603ull;
        for (const eng::Vector3& q : path) {
            for (const float f : {q.x, q.y, q.z}) {
                uint32_t bits = 0;
                // Copies the bits instead of casting the pointer, which the language's aliasing
                // rules forbid. Hashing bits means that the slightest difference in a coordinate
                // counts as another track.
                std::memcpy(&bits, &f, sizeof bits);
                hash = (hash ^ bits) * 1099511628211ull;
            }
        }
        return hash;
    };
    // Adds to the three lists together, so entry k in each belongs to the same tile. It reads cell
    // and points as they stand, so both have to be updated before it is called.
    const auto note = [&] {
        if (!log) return;
        log->visited.push_back(cell);
        log->lengths.push_back(along(*points));
        log->tracks.push_back(hashOf(*points));
    };
    // Noted before the goal test, so the start tile is in the log even when it is the goal as
    // well.
    note();
    if (cell == goalCell) return Walk::Arrived;
    // A route that comes back to a tile the same way goes round for ever.
    std::set<std::tuple<int, int, long, long>> seen;
    for (int hop = 0; hop < 4096; ++hop) {
        eng::Vector3 p = points->back();
        p.y = 0.0f;
        // The reference stays valid while hops_ grows, because a std::map does not move its
        // entries.
        const Hop& step = HopFrom(cell, p);
        if (!step.next) return Walk::Failed;
        if (step.area) {
            bool stop = false;
            // Asked anew on each visit, since the track over a draw area depends on its lines; the
            // fixed tiles below use the kept points.
            points = throughArea(*step.area, p, stop);
            if (stop) return Walk::Stopped;
        } else {
            points = step.points;
        }
        if (!points || points->empty()) return Walk::Failed;
        cell = step.next->PanelPos;
        note();
        // The entry point is rounded to tenths, so 3.01 and 3.04 both give 30 and tiny differences
        // do not hide a loop. Entering the same tile from another side gives another key, so a
        // route may cross itself.
        const auto key = std::make_tuple(cell.x, cell.y, std::lround(points->front().x * 10),
                                         std::lround(points->front().z * 10));
        // The start tile was never put in seen, so a loop through it shows up one tile late: S, A,
        // B, S, A stops at the second A. That repeated tile is already in the log.
        if (!seen.insert(key).second) {
            if (log) log->looped = true;
            return Walk::Failed;
        }
        if (cell == goalCell) return Walk::Arrived;
    }
    // As long a walk as this goes round too, only by a longer way.
    if (log) log->looped = true;
    return Walk::Failed;
}

// The key is the cell and the exact bits of x and z; height is left out, and WalkRoute has set it
// to 0. The kept tile pointers belong to the board and hold as long as it does.
const StageSimulator::Hop& StageSimulator::HopFrom(const Vector2Int& cell, const eng::Vector3& p) {
    uint32_t x = 0, z = 0;
    std::memcpy(&x, &p.x, sizeof x);
    std::memcpy(&z, &p.z, sizeof z);
    // Inserts an empty Hop when the key is new. The early returns below leave it that way, so a
    // dead end is remembered too and is not worked out again.
    const auto [at, fresh] = hops_.try_emplace(std::make_tuple(cell.x, cell.y, x, z));
    if (!fresh) return at->second;
    Hop& hop = at->second;
    StageManager* board = Board();
    PanelData* current = board ? board->GetData(cell.x, cell.y) : nullptr;
    if (!current) return hop;
    const PanelData::AZIMUTH exitSide = current->GetConnectAzimuth(p);
    PanelData* next = board->GetNextData(p, current);
    // A tile whose object name contains "Brank" ends the walk just as a missing neighbour does.
    if (!next || next->gameObject()->name().find("Brank") != std::string::npos) return hop;
    hop.next = next;
    hop.area = dynamic_cast<DrawArea*>(next);
    // Filled for ordinary tiles only; for a draw area it stays unset, because a kept answer would
    // go stale with the next line drawn.
    if (!hop.area) hop.points = next->GetAnchors(p, exitSide);
    return hop;
}

// fingerDown_ pairs the touches: a second call does nothing, so the engine gets one Began for each
// Ended.
void StageSimulator::HoldFinger() {
    if (fingerDown_) return;
    eng::Input::InjectTouch(eng::TouchPhase::Began, kSky);
    fingerDown_ = true;
}

void StageSimulator::LiftFinger() {
    if (!fingerDown_) return;
    eng::Input::InjectTouch(eng::TouchPhase::Ended, kSky);
    fingerDown_ = false;
}

void StageSimulator::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        engine_->Step();
        // Looks after each single frame, so an event carries the number of the frame in which it
        // was first seen, however many frames are asked for.
        Observe();
    }
}

int StageSimulator::ResultMigrationCheck() const {
    const MainGameManager* game = Game();
    return game ? game->ResultMigrationCheck() : -1;
}

void StageSimulator::Record(int64_t frame, std::string text) { events_.push_back({frame, std::move(text)}); }

// Logs changes, not states: each flag or count is compared with the one kept from the last look,
// then stored. A flag that stays set gives one line, and one that clears and sets again gives
// another.
void StageSimulator::Observe() {
    MainGameManager* game = Game();
    TrainManager* trains = game ? game->_TrainManager.Get() : nullptr;
    if (!trains) return;
    const int64_t frame = Frame();
    auto& sets = trains->_proRunTrainArray();
    watch_.resize(sets.size());
    for (size_t i = 0; i < sets.size(); ++i) {
        const RunTrainData* set = sets[i].Get();
        if (!set) continue;
        SetWatch& w = watch_[i];
        const std::string train = "train " + std::to_string(i + 1);
        if (w.cars.size() != set->_AllTrainClassArray.size()) w.cars.resize(set->_AllTrainClassArray.size());
        for (size_t c = 0; c < set->_AllTrainClassArray.size(); ++c) {
            TrainClass* car = set->_AllTrainClassArray[c].Get();
            CarWatch& cw = w.cars[c];
            // A different car object in this place starts with cleared flags, so its start and
            // crash are logged again. The test comes before the null check so that a car that went
            // away is forgotten as well.
            if (cw.car.Get() != car) cw = CarWatch{eng::Ref<TrainClass>(car), false, false};  // a new attempt
            if (!car) continue;
            const std::string who = train + " car " + std::to_string(c);
            if (car->_StartFlag && !cw.started) Record(frame, who + " starts");
            if (car->_GameOverFlag && !cw.crashed) {
                const eng::Vector3 at = car->transform()->position();
                Record(frame, who + " crashes (" + KindName(car->_GameOverType) + ") on column " +
                                  std::to_string(car->_vMapPoses.x) + ", row " +
                                  std::to_string(car->_vMapPoses.y) + " at " +
                                  std::to_string(std::lround(at.x)) + "," +
                                  std::to_string(std::lround(at.z)));
            }
            cw.started = car->_StartFlag;
            cw.crashed = car->_GameOverFlag;
        }
        // Logs that the count rose, not by how much: going from 0 to 2 in one frame gives one
        // line. A count that falls logs nothing but becomes the new base, so the next pick-up is
        // seen.
        if (set->_GetCoinNum > w.coins) Record(frame, train + " picks up a coin");
        if (set->_GetScratchNum > w.tickets) Record(frame, train + " picks up a ticket");
        if (set->_GoalArrivalFlag && !w.arrived) Record(frame, train + " arrives");
        w.coins = set->_GetCoinNum;
        w.tickets = set->_GetScratchNum;
        w.arrived = set->_GoalArrivalFlag;
    }
}

StageSimulator::Outcome StageSimulator::RunToResult(const RunOptions& options) {
    Outcome outcome;
    MainGameManager* game = Game();
    if (!Ready() || !game) return outcome;
    // The limit is game time counted from this call, not from the start of the engine.
    const double endTime = engine_->time().time + options.maxGameSeconds;
    while (ResultMigrationCheck() == -1 && engine_->time().time < endTime) {
        // The finger goes down once the trains run, as a player speeding them up would.
        if (options.fastForward && !fingerDown_ && game->m_ePhase == MainGameManager::PHASE::RunDraw)
            HoldFinger();
        Step();
    }
    const int result = ResultMigrationCheck();
    // Any value other than 0 or 1 is undecided, including the -1 left when the time ran out.
    outcome.result = result == 0 ? Result::Clear : result == 1 ? Result::Lost : Result::Undecided;
    outcome.coins = game->GetItemData(GameItemData::eItemType::Coin);
    outcome.tickets = game->GetItemData(GameItemData::eItemType::Scratch);
    outcome.frames = Frame();
    // The verdict is recorded before the log is copied, so it is part of the outcome's events and
    // of their hash.
    Record(Frame(), outcome.result == Result::Clear  ? "clear"
                    : outcome.result == Result::Lost ? "lost"
                                                     : "undecided");
    outcome.events = events_;
    return outcome;
}

StageSimulator::Outcome StageSimulator::Play(const std::filesystem::path& assets, int stageNumber,
                                             const Drawing& drawing, const RunOptions& options,
                                             std::string* error) {
    // The simulator lives for this call alone and is torn down on return, which frees the game's
    // singletons for the next play. The outcome holds its own copy of the events.
    StageSimulator sim(assets, stageNumber);
    std::string problem = sim.Ready() ? sim.Draw(drawing) : sim.Error();
    if (!problem.empty()) {
        if (error) *error = problem;
        return Outcome{};
    }
    return sim.RunToResult(options);
}

uint64_t StageSimulator::Hash(const std::vector<Event>& events) {
    uint64_t hash = 1469598103934665603ull;
    auto mix = [&hash](const std::string& text) {
        for (unsigned char ch : text) {
            hash ^= ch;
            hash *= 1099511628211ull;
        }
    };
    // The frame number is hashed too, so the same events at other frames give another hash. An
    // event "clear" at frame 12 goes in as "12 clear" and a line end, which keeps neighbouring
    // events apart.
    for (const Event& event : events) mix(std::to_string(event.frame) + " " + event.text + "\n");
    return hash;
}

std::optional<int> StageSimulator::StageNumber(const std::string& text) {
    const bool named = text.rfind("Stage", 0) == 0;
    const std::string digits = named ? text.substr(5) : text;
    int number = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // Comparing end with the end of the text refuses trailing characters, as in "7a"; a number too
    // large for int sets ec, and 0 or a negative number fails the last test.
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size() || number < 1)
        return std::nullopt;
    // With the prefix, the text has to be exactly the name the game would write, so "Stage7" is
    // refused where "Stage07" is the name. Bare digits are freer: "07" gives 7.
    if (named && StageManager::StageName(number) != text) return std::nullopt;
    return number;
}
