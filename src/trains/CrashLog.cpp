/*
 * Collects crash records, words them for the player and decides which of two touching cars hit the
 * other. A sensor contact goes through IsStriker to pick the culprit, At fills a record from that
 * car's present state, and Add stores it unless the pair is already known. Since entries are only
 * appended, the first one stays the crash that ended the run until the log is cleared.
 */
#include "src/trains/CrashLog.h"

#include "engine/core/Time.h"
#include "engine/path/PathCart.h"
#include "src/trains/TrainClass.h"

void CrashLog::Add(const CrashRecord& record) {
    if (record.kind == CrashRecord::eCrashKind::RanInto) {
        for (const CrashRecord& seen : entries_) {
            if (seen.kind != CrashRecord::eCrashKind::RanInto) continue;
            // Compared both ways round: after 0 into 1 is logged, a later 1 into 0 is dropped too.
            const bool same = (seen.train == record.train && seen.other == record.other) ||
                              (seen.train == record.other && seen.other == record.train);
            if (same) return;
        }
    }
    entries_.push_back(record);
}

std::string CrashLog::Caption(const CrashRecord& record) {
    // Ids count from 0 but the player sees numbers from 1, so id 1 reads "Train 2".
    const std::string who = "Train " + std::to_string(record.train + 1);
    switch (record.kind) {
        case CrashRecord::eCrashKind::RanInto:
            return who + " ran into train " + std::to_string(record.other + 1);
        case CrashRecord::eCrashKind::NoRail:
            return who + " left the track: no rail ahead";
        case CrashRecord::eCrashKind::OffBoard:
            return who + " ran off the board";
        case CrashRecord::eCrashKind::UnfinishedDrawArea:
            return who + " ran onto an unfinished draw area";
        default:
            return who + " crashed";
    }
}

namespace {

// How squarely a moving car heads at a point: the cosine of the angle between its
// heading and the point, 0 or below for a car that stands or faces away.
float Heading(const TrainClass& car, const eng::Vector3& target) {
    const eng::PathCart* cart = car._cTrains.Get();
    // No cosine is below -1, so a standing car loses even to one that is moving straight away.
    if (!cart || cart->speed() == 0.0f) return -2.0f;
    eng::Vector3 to = target - cart->transform()->position();
    to.y = 0.0f;
    if (glm::length(to) < 1e-4f) return 0.0f;
    eng::Vector3 forward = cart->transform()->forward();
    forward.y = 0.0f;
    if (glm::length(forward) < 1e-4f) return 0.0f;
    // A car in reverse travels against its forward axis, so the sign flips and backing into a
    // target scores as heading at it.
    return glm::dot(glm::normalize(forward), glm::normalize(to)) * (cart->speed() > 0.0f ? 1.0f : -1.0f);
}

eng::Vector3 Where(const TrainClass& car) {
    const eng::PathCart* cart = car._cTrains.Get();
    return cart ? cart->transform()->position() : car.transform()->position();
}

}  // namespace

bool CrashLog::IsStriker(const TrainClass& a, const TrainClass& b) {
    const float ha = Heading(a, Where(b));
    const float hb = Heading(b, Where(a));
    if (ha != hb) return ha > hb;
    // Head on: the lower train number is named as the one that was hit.
    return a._TrainID > b._TrainID;
}

CrashRecord CrashLog::At(CrashRecord::eCrashKind kind, const TrainClass& car) {
    CrashRecord record;
    record.kind = kind;
    record.train = car._TrainID;
    record.cell = car._vMapPoses;
    record.position = Where(car);
    record.frame = eng::Time::FrameCount();
    return record;
}
