/*
 * Moves between idle, copying and waiting out a pause, using times passed in by the caller, which
 * must all come from one clock. Finished takes both the outside answer and the time-out raised by
 * Tick, so both failures follow the same retry path.
 */
#include "engine/storage/StoreSync.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"

namespace eng {

StoreSync::StoreSync(Starter start, double firstRetrySeconds, double longestRetrySeconds,
                     double copyTimeoutSeconds)
    : start_(std::move(start)),
      firstRetry_(std::max(0.0, firstRetrySeconds)),
      longestRetry_(std::max(firstRetry_, longestRetrySeconds)),
      copyTimeout_(std::max(0.1, copyTimeoutSeconds)) {}

void StoreSync::Request(double now) {
    pending_ = true;
    if (copying_ || (failures_ > 0 && now < retryAt_)) return;
    Begin(now);
}

void StoreSync::Finished(bool ok, std::string_view problem, double now) {
    if (!copying_) {
        Log::Warning("StoreSync: a copy ended that was not running; ignored");
        return;
    }
    copying_ = false;
    if (ok) {
        if (failures_ > 0) Log::Info("StoreSync: saved data copied after " + std::to_string(failures_) + " failures");
        failures_ = 0;
        if (pending_) Begin(now);
        return;
    }
    ++failures_;
    pending_ = true;
    // With the defaults the pauses run 1, 2, 4, 8, 16, then 30 seconds. Capping the exponent keeps
    // the power finite however long failures go on.
    const double pause = std::min(longestRetry_, firstRetry_ * std::pow(2.0, std::min(failures_ - 1, 30)));
    retryAt_ = now + pause;
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.1f", pause);
    Log::Error("StoreSync: copying the saved data failed (" + std::string(problem) + "); trying again in " +
               seconds + " s");
}

void StoreSync::Tick(double now) {
    if (copying_ && now - startedAt_ >= copyTimeout_) {
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%.1f", copyTimeout_);
        Finished(false, std::string("no answer within ") + seconds + " s", now);
    }
    if (!copying_ && pending_ && now >= retryAt_) Begin(now);
}

void StoreSync::Begin(double now) {
    startedAt_ = now;
    // Both flags change before start_ runs, so a starter that calls Finished at once is accepted,
    // and a Request made meanwhile stays pending.
    pending_ = false;
    copying_ = true;
    start_();
}

}  // namespace eng
