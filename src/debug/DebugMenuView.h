#pragma once

class DebugSystemControl;

// The debug tools' windows in Dear ImGui: the menu, the log viewer and the memory
// display. Every button calls DebugActions, the same calls the tests make.
class DebugMenuView {
public:
    // Draws what the control has open, and the corner tag while it is visible.
    static void Draw(DebugSystemControl& control);

private:
    static void DrawCornerTag(const DebugSystemControl& control);
    static void DrawMenu(DebugSystemControl& control);
    static void DrawLogViewer(DebugSystemControl& control);
    static void DrawMemory(DebugSystemControl& control);
};
