/*
 * Opens and closes the debug menu and puts the overlay that draws it to sleep when nothing is to
 * be shown. Awake claims the single instance and registers a draw panel; each Update then reads F1
 * and the corner press, hooks new buttons while press logging is on, and last tells the overlay
 * whether to run, so a menu opened in this frame wakes it at once. OnDestroy undoes this for the
 * claimed instance alone.
 */
#include "src/debug/DebugSystemControl.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/devui/DevOverlay.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/storage/AssetPaths.h"
#include "src/debug/DebugMenuView.h"
#include "src/debug/DebugSettings.h"
#include "src/shell/ButtonConfig.h"

eng::Ref<DebugSystemControl> DebugSystemControl::instance_;

namespace {

// Gives 1 at a height of 1280 and 1.5 at 1920. The floor stops small screens from shrinking the
// text further: 480 gives 0.5, not 0.375.
float ScreenScale() { return std::max(static_cast<float>(eng::Screen::Height()) / 1280.0f, 0.5f); }

}  // namespace

void DebugSystemControl::Awake() {
    if (!eng::ClaimPersistentInstance(this, instance_)) return;
    m_bShowAtStartUp = DebugSettings::Current().ShowAtStartUp;
    eng::DevOverlay& overlay = eng::Engine::Current().GetSystem<eng::DevOverlay>();
    // Latin from the game's own font, Japanese log lines from the system's when it has one.
    const float scale = ScreenScale();
    overlay.Configure({eng::AssetPaths::AssetRoot() / "Fonts/DejaVuSans.ttf",
                       "/usr/share/fonts/truetype/vlgothic/VL-Gothic-Regular.ttf"},
                      std::round(22.0f * scale), 1.8f * scale);
    eng::Ref<DebugSystemControl> self(this);
    panelId_ = overlay.AddPanel([self] {
        if (self) DebugMenuView::Draw(*self.Get());
    });
}

void DebugSystemControl::Start() {
    if (m_bShowAtStartUp) SetMenuOpen(true);
}

void DebugSystemControl::OnDestroy() {
    // A duplicate that failed the claim in Awake added no panel and must not reset the instance
    // the first one holds.
    if (instance_ != this) return;
    UnhookButtons();
    if (eng::DevOverlay* overlay = eng::Engine::Current().FindSystem<eng::DevOverlay>())
        overlay->RemovePanel(panelId_);
    instance_.Reset();
}

void DebugSystemControl::Update() {
    if (eng::Input::GetKeyDown(eng::KeyCode::F1)) ToggleMenu();
    TrackLongPress();
    if (m_bLogButtonPresses) HookButtons();
    // Closed, with the corner tag gone, the overlay sleeps: a stage pays nothing for it.
    if (eng::DevOverlay* overlay = eng::Engine::Current().FindSystem<eng::DevOverlay>())
        overlay->SetAwake(m_bMenuOpen || m_bShowLog || m_bShowMemory || !m_bButtonTransparent);
}

void DebugSystemControl::SetMenuOpen(bool open) {
    m_bMenuOpen = open;
    if (open) m_iJumpStage = std::max(m_iJumpStage, 1);
}

eng::Vector4 DebugSystemControl::CornerRect() {
    const float side = CORNER_DESIGN_SIZE * ScreenScale();
    // At 720 x 1280 this is (0, 1170, 110, 110): y counts from the bottom, so the top corner
    // starts at height minus side.
    return eng::Vector4(0.0f, static_cast<float>(eng::Screen::Height()) - side, side, side);
}

void DebugSystemControl::TrackLongPress() {
    if (eng::Input::touchCount() <= 0) {
        pressSeconds_ = -1.0f;
        return;
    }
    const eng::Touch touch = eng::Input::GetTouch(0);
    const eng::Vector4 corner = CornerRect();
    const bool inside = touch.position.x >= corner.x && touch.position.x < corner.x + corner.z &&
                        touch.position.y >= corner.y && touch.position.y < corner.y + corner.w;
    if (touch.phase == eng::TouchPhase::Began) {
        // Below zero means no press is being timed. A touch that begins outside stays at -1 even
        // if it slides into the corner, and one that leaves has to begin again.
        pressSeconds_ = inside ? 0.0f : -1.0f;
        pressFired_ = false;
        return;
    }
    if (pressSeconds_ < 0.0f) return;
    if (!inside || touch.phase == eng::TouchPhase::Ended || touch.phase == eng::TouchPhase::Canceled) {
        pressSeconds_ = -1.0f;
        return;
    }
    // Real time: a paused or fast-forwarded game opens the menu alike.
    pressSeconds_ += eng::Time::UnscaledDeltaTime();
    // With frames of 0.25 s the sum passes 0.8 on the fourth frame after Began; pressFired_ then
    // keeps the menu from toggling again while the finger stays down.
    if (!pressFired_ && pressSeconds_ >= LONG_PRESS_SECONDS) {
        pressFired_ = true;
        ToggleMenu();
    }
}

void DebugSystemControl::SetLogButtonPresses(bool on) {
    m_bLogButtonPresses = on;
    if (on) {
        HookButtons();
    } else {
        UnhookButtons();
    }
}

void DebugSystemControl::HookButtons() {
    // Update repeats this every frame while logging is on, so entries of destroyed buttons are
    // dropped first and known buttons skipped; without the skip a button would gain another
    // listener per frame.
    std::erase_if(hookedButtons_, [](const auto& hooked) { return !hooked.first; });
    for (const auto& object : eng::Engine::Current().objects()) {
        if (!object) continue;
        for (eng::Button* button : object->GetComponents<eng::Button>()) {
            const bool known = std::any_of(hookedButtons_.begin(), hookedButtons_.end(),
                                           [button](const auto& hooked) { return hooked.first.Get() == button; });
            if (known) continue;
            const int id = button->onClick.AddListener(&ButtonConfig::OnClickDebug);
            hookedButtons_.emplace_back(eng::Ref<eng::Button>(button), id);
        }
    }
}

void DebugSystemControl::UnhookButtons() {
    for (auto& [button, id] : hookedButtons_) {
        if (button) button->onClick.RemoveListener(id);
    }
    hookedButtons_.clear();
}
