/*
 * Finishes initialisations from the frame loop. Init queues its callback and registers one shared
 * tick with the SdkDriver; each frame that tick counts the queue down and runs the callbacks that
 * are due. An entry queued while no driver exists waits until a later Init registers the tick.
 */
#include "engine/sdk/LocalAppEvents.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/sdk/SdkDriver.h"

namespace eng::sdk {

LocalAppEvents::~LocalAppEvents() {
    if (driver_) driver_->Remove(tickId_);
}

void LocalAppEvents::Init(const std::function<void()>& onInitialized) {
    ++initCount_;
    pending_.push_back({initFrames_, onInitialized});
    if (driver_) return;
    SdkDriver* driver = SdkDriver::Current();
    std::weak_ptr<LocalAppEvents> self = weak_from_this();
    if (!driver || self.expired()) {
        Log::Error("LocalAppEvents: no frame loop to finish the initialisation in");
        return;
    }
    driver_ = driver;
    tickId_ = driver->Add([self](float) {
        // Holding the shared_ptr keeps the object alive through Tick, even if a callback drops the
        // last other owner.
        std::shared_ptr<LocalAppEvents> sdk = self.lock();
        return sdk && sdk->Tick();
    });
}

void LocalAppEvents::ActivateApp() {
    activationFrames_.push_back(Engine::TryCurrent() ? Time::FrameCount() : 0);
}

bool LocalAppEvents::Tick() {
    // Due callbacks run after the loop, because one that calls Init appends to pending_ and would
    // invalidate the iterator.
    std::vector<std::function<void()>> done;
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (--it->framesLeft > 0) {
            ++it;
            continue;
        }
        done.push_back(std::move(it->callback));
        it = pending_.erase(it);
    }
    for (const std::function<void()>& callback : done) {
        initialized_ = true;
        if (callback) callback();
    }
    return true;
}

}  // namespace eng::sdk
