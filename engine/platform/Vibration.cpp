/*
 * Forwards vibration requests to one process-wide backend and puts a NoVibration in place of a
 * missing one, so the calls need no null check.
 */
#include "engine/platform/Vibration.h"

#include "engine/core/Log.h"

namespace eng {

namespace {

class NoVibration final : public VibrationBackend {
public:
    void Vibrate(int64_t /*milliseconds*/) override {
        if (told_) return;
        told_ = true;
        Log::Info("Vibration: no vibrator on this device; requests are ignored");
    }
    bool HasVibrator() const override { return false; }

private:
    // Kept per instance, so each SetBackend(nullptr) installs a fresh NoVibration that logs once
    // more on its first request.
    bool told_ = false;
};

std::shared_ptr<VibrationBackend>& Current() {
    static std::shared_ptr<VibrationBackend> backend;
    if (!backend) backend = std::make_shared<NoVibration>();
    return backend;
}

}  // namespace

void Vibration::SetBackend(std::shared_ptr<VibrationBackend> backend) {
    Current() = backend ? std::move(backend) : std::make_shared<NoVibration>();
}

std::shared_ptr<VibrationBackend> Vibration::Backend() { return Current(); }

void Vibration::Vibrate(int64_t milliseconds) { Current()->Vibrate(milliseconds); }

bool Vibration::HasVibrator() { return Current()->HasVibrator(); }

}  // namespace eng
