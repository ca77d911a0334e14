#pragma once

#include <functional>
#include <memory>

namespace eng::sdk {

// An app-events SDK as the game uses it: it records app activations. Main thread
// only; completion callbacks come from the frame loop.
class AppEvents {
public:
    virtual ~AppEvents() = default;

    // The SDK the game talks to. Until one is set (or after SetInstance(nullptr)) it
    // is a LocalAppEvents.
    static void SetInstance(std::shared_ptr<AppEvents> sdk);
    static std::shared_ptr<AppEvents> Instance();

    virtual bool IsInitialized() const = 0;
    // Starts an initialisation; `onInitialized` runs once it has finished. Asking
    // again before that starts another one, which calls its own callback.
    virtual void Init(const std::function<void()>& onInitialized) = 0;
    // Records one app activation.
    virtual void ActivateApp() = 0;
};

}  // namespace eng::sdk
