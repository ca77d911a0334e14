#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "src/common/Vector2Int.h"
#include "src/content/MainGameBuilder.h"

namespace eng {
class Engine;
class KeyValueStore;
}  // namespace eng

class DrawArea;
class GameFlowManager;
class MainGameManager;
class PanelData;
class StageManager;
class TrainClass;

// One stage played headless with the game's own objects: a fresh engine and store, the
// main game as the title scene builds it, lines drawn onto the draw areas through their
// drawing calls, and frames stepped until the phase machine has a result. Everything it
// saw (starts, pick-ups, arrivals, crashes) goes into an event log with frame numbers.
// The game's managers are singletons: only one simulator may live at a time.
class StageSimulator {
public:
    struct Line {
        std::string from;
        std::string to;
    };
    using AreaLines = std::vector<Line>;
    // One entry per draw area, in board order (row by row, west to east).
    using Drawing = std::vector<AreaLines>;

    struct AreaInfo {
        Vector2Int cell{0, 0};
        int slots = 0;
        // The anchors left after the stage's mask and the dead-end check, in list order.
        std::vector<std::string> anchors;
    };

    enum class Result { Undecided = -1, Clear = 0, Lost = 1 };

    struct Event {
        int64_t frame = 0;
        std::string text;
    };

    struct Outcome {
        Result result = Result::Undecided;
        int coins = 0;
        int tickets = 0;
        int64_t frames = 0;
        std::vector<Event> events;
    };

    struct RunOptions {
        // Hold a finger on the sky (off every draw area) once the trains run: game speed 5.
        bool fastForward = true;
        // Game time after which a run without a result counts as undecided.
        double maxGameSeconds = 600.0;
    };

    // Builds stage `stageNumber` from the asset folder and lets its set-up finish
    // (anchors masked and dead ends removed), then starts it as the title screen does.
    StageSimulator(const std::filesystem::path& assets, int stageNumber);
    ~StageSimulator();
    StageSimulator(const StageSimulator&) = delete;
    StageSimulator& operator=(const StageSimulator&) = delete;

    // False when the stage could not be built; Error() tells why.
    bool Ready() const { return error_.empty(); }
    const std::string& Error() const { return error_; }
    const std::vector<AreaInfo>& Areas() const { return areas_; }
    int TrainCount() const;

    // Checks a drawing against the board (area count, slot counts, anchor names, no
    // anchor used twice in one area); "" when it fits, else the reason.
    std::string CheckDrawing(const Drawing& drawing) const;
    // Draws every line as a finger would (start on one anchor, points every 0.4 along a
    // curve, release on the other); "" when every area took its lines.
    std::string Draw(const Drawing& drawing);
    // Draws one line of area `area` as Draw does; true when the area kept it as a
    // finished line between exactly those two anchors.
    bool DrawLine(size_t area, const Line& line);
    // Removes every line of every area (their reset).
    void EraseAllLines();
    // Takes back the lines of area `area` alone and draws `lines` there as Draw does; ""
    // when the area took them and connected, else the reason. The other areas keep theirs.
    std::string RedrawArea(size_t area, const AreaLines& lines);
    // Removes the line of area `area` that ends at `anchor`: touch the anchor and release
    // there, as a player taking a line back does.
    bool EraseLine(size_t area, const std::string& anchor);

    // Where the trains go with the lines now drawn, followed tile by tile as the route
    // follower hands them on, ignoring time and other trains.
    struct RouteTrace {
        bool reachesGoals = false;
        // Per train, the tiles it runs over (their placing cells), start tile first; a
        // route that fails stops at the last tile it runs on.
        std::vector<std::vector<Vector2Int>> tiles;
        // Per train, the length of track it follows over each of those tiles.
        std::vector<std::vector<float>> lengths;
        // Per train, for each of those tiles a hash of the exact track points followed.
        std::vector<std::vector<uint64_t>> tracks;
        // Per train, whether its walk failed by coming back onto a tile the way it came
        // (a train that goes round for ever), not by running out of track.
        std::vector<bool> looped;
        // Per train, whether it reaches its goal.
        std::vector<bool> arrived;
        // Per train, the draw area (its placing cell) that gave it no track to run on, or
        // (-1, -1).
        std::vector<Vector2Int> refusedBy;
        // (draw area, line slot) pairs some train runs along, sorted, no repeats.
        std::vector<std::pair<size_t, size_t>> lines;
        // Tiles that two or more trains run over.
        int SharedTiles() const;
        bool operator==(const RouteTrace&) const = default;
    };
    RouteTrace TraceRoutes();
    // The walk behind TraceRoutes for train `train` (0-based), tile by tile. At each draw
    // area it asks `throughArea` for the track points to follow from entry point `p`;
    // none ends the walk as a failure, and setting `stop` ends it as Stopped (the caller
    // decides what then). The cells walked over go to `visited`, start tile first, and the
    // length of track followed on each to `lengths`, a hash of its points to `tracks`;
    // `looped` tells whether a failure was a walk coming round again.
    enum class Walk { Arrived, Failed, Stopped };
    using AreaStep = std::function<std::optional<std::vector<eng::Vector3>>(
        DrawArea& area, const eng::Vector3& p, bool& stop)>;
    struct WalkLog {
        std::vector<Vector2Int> visited;
        std::vector<float> lengths;
        std::vector<uint64_t> tracks;
        bool looped = false;
    };
    Walk WalkRoute(int train, const AreaStep& throughArea, WalkLog* log = nullptr);
    // True when every train reaches its goal tile by TraceRoutes. A quick filter; only a
    // run decides.
    bool RoutesReachGoals() { return TraceRoutes().reachesGoals; }

    // Finger on the sky, and off again, through the engine's input.
    void HoldFinger();
    void LiftFinger();
    void Step(int frames = 1);
    // Steps until the phase machine reports a result or the time runs out.
    Outcome RunToResult(const RunOptions& options);
    // The phase machine's ResultMigrationCheck: -1, 0 clear, 1 lost.
    int ResultMigrationCheck() const;
    const std::vector<Event>& Events() const { return events_; }
    int64_t Frame() const;

    MainGameManager* Game() const;
    StageManager* Board() const;
    DrawArea* Area(size_t index) const;
    // The main game's objects as the title scene builds them (camera rig, overlay, ...).
    const MainGameBuilder::Objects& Objects() const { return objects_; }
    eng::Engine& Engine() { return *engine_; }

    // One complete play: build, draw, run. An outcome of Undecided with events empty and
    // `error` set when the stage or the drawing does not fit.
    static Outcome Play(const std::filesystem::path& assets, int stageNumber, const Drawing& drawing,
                        const RunOptions& options, std::string* error = nullptr);
    // FNV-1a of the event log as text, one "frame text" line per event.
    static uint64_t Hash(const std::vector<Event>& events);
    // "Stage07" (or "7") to 7; nullopt for anything else.
    static std::optional<int> StageNumber(const std::string& text);

private:
    // Where a walk that leaves tile `cell` at point `p` goes next: the tile (none: it
    // fails there), and the track over it unless it is a draw area, whose lines decide.
    // The tiles never change while the board lives, so each answer is kept.
    struct Hop {
        PanelData* next = nullptr;
        DrawArea* area = nullptr;
        std::optional<std::vector<eng::Vector3>> points;
    };
    const Hop& HopFrom(const Vector2Int& cell, const eng::Vector3& p);
    // Draws the lines of one area (taken back first when `erase`); "" when it connected.
    std::string StrokeArea(size_t index, const AreaLines& lines, bool erase);
    void Record(int64_t frame, std::string text);
    void Observe();

    struct CarWatch {
        eng::Ref<TrainClass> car;
        bool started = false;
        bool crashed = false;
    };
    struct SetWatch {
        bool arrived = false;
        int coins = 0;
        int tickets = 0;
        std::vector<CarWatch> cars;
    };

    std::unique_ptr<eng::KeyValueStore> store_;
    eng::KeyValueStore* previousStore_ = nullptr;
    std::unique_ptr<eng::Engine> engine_;
    MainGameBuilder::Objects objects_;
    std::string error_;
    std::vector<AreaInfo> areas_;
    std::vector<SetWatch> watch_;
    std::vector<Event> events_;
    bool fingerDown_ = false;
    std::map<std::tuple<int, int, uint32_t, uint32_t>, Hop> hops_;
};
