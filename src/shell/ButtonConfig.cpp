/*
 * Installs the configured click event on a button in Awake and, if asked, switches the button off
 * on a click; Update then counts game time until it comes back on.
 */
#include "src/shell/ButtonConfig.h"

void ButtonConfig::Awake() {
    if (!_Button) _Button = gameObject()->GetComponent<eng::Button>();
    eng::Button* button = _Button.Get();
    if (!button) {
        eng::Log::Error("ButtonConfig: ボタンがありません: " + gameObject()->name());
        return;
    }
    // This assignment replaces the button's whole event, so the switch-off listener has to be
    // added after it or it would be lost.
    button->onClick = buttonEvent;
    if (NoDoubleClick || AgainClickTime != 0.0f) {
        eng::Ref<ButtonConfig> self(this);
        button->onClick.AddListener([self] {
            if (self) self->OnClickInteractableOff();
        });
    }
}

void ButtonConfig::Update() {
    eng::Button* button = _Button.Get();
    if (!button) return;
    if (ButtonInteractable) {
        button->SetInteractable(true);
        ButtonInteractable = false;
    }
    // With AgainClickTime 0.5 and frames of 0.2 s, nowTime goes 0.2, 0.4, 0.6, and the third
    // update switches the button on.
    if (!NoDoubleClick && AgainClickTime != 0.0f && !button->interactable()) {
        nowTime += eng::Time::DeltaTime();
        if (nowTime >= AgainClickTime) {
            button->SetInteractable(true);
            ShowBackground(_UnlockSprite);
            nowTime = 0.0f;
        }
    }
}

void ButtonConfig::OnClickInteractableOn() {
    if (eng::Button* button = _Button.Get()) button->SetInteractable(true);
    ShowBackground(_UnlockSprite);
}

void ButtonConfig::OnClickInteractableOff() {
    if (eng::Button* button = _Button.Get()) button->SetInteractable(false);
    ShowBackground(_LockSprite);
}

void ButtonConfig::OnClickDebug() { eng::Log::Info("ボタン押下"); }

void ButtonConfig::ShowBackground(const std::shared_ptr<eng::Sprite>& sprite) {
    if (eng::Image* image = _BackgroundImage.Get()) image->SetSprite(sprite);
}
