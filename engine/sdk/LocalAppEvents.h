#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/sdk/AppEvents.h"

namespace eng::sdk {

class SdkDriver;

// The app-events SDK of this build: it keeps the activations in memory (with the
// frame each one happened in) and sends nothing anywhere. An initialisation takes
// `initFrames` frames (at least one), so a callback never runs inside Init.
// Create it with std::make_shared; initialisations finish only while a shared_ptr
// owns it.
class LocalAppEvents final : public AppEvents, public std::enable_shared_from_this<LocalAppEvents> {
public:
    explicit LocalAppEvents(int initFrames = 1) : initFrames_(initFrames < 1 ? 1 : initFrames) {}
    ~LocalAppEvents() override;

    bool IsInitialized() const override { return initialized_; }
    void Init(const std::function<void()>& onInitialized) override;
    void ActivateApp() override;

    int activationCount() const { return static_cast<int>(activationFrames_.size()); }
    // Time::FrameCount() of each activation, in order (0 without an engine).
    const std::vector<int64_t>& activationFrames() const { return activationFrames_; }
    int initCount() const { return initCount_; }
    int pendingInits() const { return static_cast<int>(pending_.size()); }

private:
    struct Pending {
        int framesLeft;
        std::function<void()> callback;
    };
    bool Tick();

    int initFrames_;
    bool initialized_ = false;
    int initCount_ = 0;
    std::vector<Pending> pending_;
    std::vector<int64_t> activationFrames_;
    Ref<SdkDriver> driver_;
    int tickId_ = -1;
};

}  // namespace eng::sdk
