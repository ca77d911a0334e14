#pragma once

#include <functional>
#include <memory>

#include "engine/core/Core.h"
#include "engine/sdk/AppEvents.h"

// Reports each start and each return of the application to the app-events SDK as
// one app activation. Nothing in the game calls it; the engine does, when its
// object is created and when the application pauses or resumes.
class AppEventsManager : public eng::Component {
public:
    // Without an SDK it uses AppEvents::Instance().
    AppEventsManager() = default;
    explicit AppEventsManager(std::shared_ptr<eng::sdk::AppEvents> sdk) : m_cSdk(std::move(sdk)) {}

    // The start-up hook for the app shell: a new object "AppEventsManager" under
    // `parent` (a root object when null) over AppEvents::Instance(). It records its
    // activation as soon as it wakes.
    static AppEventsManager* Create(eng::Transform* parent = nullptr);

    void Awake() override;
    void OnApplicationPause(bool pauseStatus) override;

private:
    void ActivateOrInit();
    eng::sdk::AppEvents* Sdk();

    std::shared_ptr<eng::sdk::AppEvents> m_cSdk;
    // Made once and handed to every initialisation this manager asks for.
    std::function<void()> m_InitCallback;
};
