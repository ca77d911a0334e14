#pragma once

#include "engine/core/Core.h"

class ButtonManager;
class OKWindowBase;

// The store review window: a rate button, and a later button that shows 2 s after the
// window has opened.
class Review : public eng::Component {
public:
    static constexpr float LaterButtonDelay = 2.0f;

    eng::Ref<eng::GameObject> LaterButtonObj;
    eng::Ref<ButtonManager> _ButtonManager;
    eng::Ref<OKWindowBase> _OKWindowBase;

    void Start() override;

    // Stores "STORE_REVIEW" = 1, opens the store page and closes the window.
    void OnClickRate();
    void OnClickButtonLockFixedTime();
    eng::Routine LaterButtonDispRoutine();
};
