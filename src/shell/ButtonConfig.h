#pragma once

#include <memory>

#include "engine/core/Core.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiEvent.h"

// Per-button set-up from the asset: installs the click event and, when asked,
// switches the button off after a click, for good (NoDoubleClick) or for
// AgainClickTime seconds of game time. Configure it before it wakes (inside a
// BuildScope, as templates are built).
class ButtonConfig : public eng::Component {
public:
    // Seconds of game time since the button was switched off.
    float nowTime = 0.0f;
    // A request to switch the button on at the next frame.
    bool ButtonInteractable = false;
    bool NoDoubleClick = false;
    float AgainClickTime = 0.0f;
    eng::Ref<eng::Image> _BackgroundImage;  // may be empty
    std::shared_ptr<eng::Sprite> _LockSprite;
    std::shared_ptr<eng::Sprite> _UnlockSprite;
    // The button on this object when left empty.
    eng::Ref<eng::Button> _Button;
    eng::UiEvent<> buttonEvent;

    eng::Button* GetButton() const { return _Button.Get(); }
    bool _ButtonInteractable() const { return ButtonInteractable; }
    void _ButtonInteractable(bool value) { ButtonInteractable = value; }
    float _AgainClickTime() const { return AgainClickTime; }
    void _AgainClickTime(float value) { AgainClickTime = value; }

    void Awake() override;
    void Update() override;

    void OnClickInteractableOn();
    void OnClickInteractableOff();
    // A click listener for trying buttons out; the debug menu hangs it on every button.
    static void OnClickDebug();

private:
    void ShowBackground(const std::shared_ptr<eng::Sprite>& sprite);
};
