#pragma once

#include "engine/core/Core.h"

class ButtonManager;

// The terms agreement window: links to the terms and the privacy policy, and the
// agree button that records the player's consent.
class AgreeWindow : public eng::Component {
public:
    eng::Ref<ButtonManager> _ButtonManager;

    void OnPushTermsofuse();
    void OnPushPrivacyPolicy();
    // Stores "AGREE" = 1 and flushes the store.
    void OnPushAgree();

private:
    void LockButtons();
};
