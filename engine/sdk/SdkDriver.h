#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"

namespace eng::sdk {

// Gives the local SDKs their place in the frame loop: a persistent root object
// "SdkDriver" whose Update calls every registered tick with the frame's real time,
// so SDK events reach the game from the frame loop and never from inside the call
// that caused them. Main thread only.
class SdkDriver final : public Component {
public:
    // Returns false once its owner is gone; it is then dropped.
    using Tick = std::function<bool(float unscaledDeltaTime)>;

    // The driver of the current engine, created on first use; null without an engine.
    static SdkDriver* Current();

    // Ticks run in the order they were added, from the next Update on.
    int Add(Tick tick);
    void Remove(int id);
    // The object SDK screens hang their canvases under (persistent with the driver).
    Transform* root() const { return transform(); }

    void Update() override;

private:
    struct Entry {
        int id;
        Tick tick;
    };
    std::vector<Entry> ticks_;
    int nextId_ = 1;
};

}  // namespace eng::sdk
