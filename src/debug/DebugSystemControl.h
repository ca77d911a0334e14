#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Core.h"
#include "engine/ui/Button.h"
#include "src/debug/LogHistory.h"

// The debug tools' control on the persistent canvas: the debug menu, the log viewer
// and the memory display, drawn by the engine's debug overlay. A long press on the
// top-left corner of the screen (as on a phone) or F1 opens and closes the menu. Only
// created when the debug tools are enabled. Persistent, with the root it sits on.
class DebugSystemControl : public eng::Component {
public:
    static constexpr float LONG_PRESS_SECONDS = 0.8f;
    // The corner that opens the menu, in design pixels of the 720 x 1280 screen.
    static constexpr float CORNER_DESIGN_SIZE = 110.0f;

    bool m_bMenuOpen = false;
    bool m_bShowLog = false;
    bool m_bShowMemory = false;
    bool m_bShowAtStartUp = false;
    // The corner's "DEBUG" tag; a stage's set-up makes it transparent.
    bool m_bButtonTransparent = false;
    bool m_bLogButtonPresses = false;
    // What the menu's fields hold between frames.
    int m_iJumpStage = 1;
    int m_iTileX = 0;
    int m_iTileY = 0;
    LogHistory::Filter m_LogFilter;

    static DebugSystemControl* Instance() { return instance_.Get(); }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void SetMenuOpen(bool open);
    void ToggleMenu() { SetMenuOpen(!m_bMenuOpen); }
    void DebugButtonTransparent() { m_bButtonTransparent = true; }
    bool IsDebugSystemDuringStartUp() const { return m_bShowAtStartUp; }
    // Every button of the game logs its presses (ButtonConfig::OnClickDebug) while on;
    // buttons made later are hooked as they appear.
    void SetLogButtonPresses(bool on);
    LogHistory& log() { return *m_cLog; }
    // The corner in screen pixels (x, y from the bottom left, width, height).
    static eng::Vector4 CornerRect();

private:
    void TrackLongPress();
    void HookButtons();
    void UnhookButtons();

    static eng::Ref<DebugSystemControl> instance_;
    std::unique_ptr<LogHistory> m_cLog = std::make_unique<LogHistory>();
    float pressSeconds_ = -1.0f;
    bool pressFired_ = false;
    int panelId_ = 0;
    std::vector<std::pair<eng::Ref<eng::Button>, int>> hookedButtons_;
};
