#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "src/common/Vector2Int.h"

class TrainClass;

// What ended a run badly, as the contact sensors and the route follower saw it: which
// train, how, where, and for a collision which train it ran into. The crash post-mortem
// tells the player the first entry.
struct CrashRecord {
    enum class eCrashKind { None = -1, RanInto = 0, NoRail = 1, OffBoard = 2, UnfinishedDrawArea = 3 };

    eCrashKind kind = eCrashKind::None;
    uint8_t train = 0;  // train id, 0 to 3
    int other = -1;     // for RanInto: the id of the train that was hit
    Vector2Int cell{0, 0};
    eng::Vector3 position{0.0f};
    int64_t frame = 0;
};

class CrashLog {
public:
    // Keeps the record; a collision of a pair already logged (either way round) is the
    // same crash seen by the other train's sensor, and is dropped.
    void Add(const CrashRecord& record);
    const std::vector<CrashRecord>& Entries() const { return entries_; }
    // The crash that ended the run; null while nothing has crashed.
    const CrashRecord* First() const { return entries_.empty() ? nullptr : &entries_.front(); }
    void Clear() { entries_.clear(); }

    // "Train 2 ran into train 1", "Train 1 left the track: no rail ahead", ...
    static std::string Caption(const CrashRecord& record);
    // Which of two touching cars of different trains did the running into: the one that
    // moves and faces the other more squarely. True for `a`.
    static bool IsStriker(const TrainClass& a, const TrainClass& b);
    // A record of the route follower's kinds for a car, where it stands now.
    static CrashRecord At(CrashRecord::eCrashKind kind, const TrainClass& car);

private:
    std::vector<CrashRecord> entries_;
};
