/*
 * Draws the debug tools with ImGui each frame: a corner tag while the menu is closed, the menu
 * itself, a log viewer and a memory table. What must survive between frames, such as open windows,
 * typed numbers and the log filter, lives in DebugSystemControl, and the widgets edit it in place
 * or through its setters. Button presses go to DebugActions, while the two reading windows take
 * their data from the control's log and from MemoryReport. Draw has to be called inside an ImGui
 * frame.
 */
#include "src/debug/DebugMenuView.h"

#include <imgui.h>

#include <cstdio>
#include <string>

#include "engine/platform/Screen.h"
#include "src/debug/DebugActions.h"
#include "src/debug/DebugSystemControl.h"
#include "src/debug/MemoryReport.h"

namespace {

// Both the title and the ID of the popup: OpenPopup and BeginPopupModal must get the same text, or
// the question never appears.
constexpr const char* kDeletePopup = "Delete every saved key?";

ImVec4 LevelColour(eng::LogLevel level) {
    switch (level) {
        case eng::LogLevel::Warning:
            return ImVec4(1.0f, 0.85f, 0.3f, 1.0f);
        case eng::LogLevel::Error:
            return ImVec4(1.0f, 0.45f, 0.4f, 1.0f);
        case eng::LogLevel::Info:
            break;
    }
    // Info lands here, as would a level the switch does not list.
    return ImVec4(0.85f, 0.9f, 0.95f, 1.0f);
}

const char* LevelTag(eng::LogLevel level) {
    switch (level) {
        case eng::LogLevel::Warning:
            return "W";
        case eng::LogLevel::Error:
            return "E";
        case eng::LogLevel::Info:
            break;
    }
    return "I";
}

// A window laid out in fractions of the screen, so it fits any window shape.
void PlaceWindow(float x, float y, float w, float h) {
    // The Appearing condition applies the layout only when a window comes up, so the user can move
    // and resize it afterwards. On a 720 pixel wide screen x = 0.03 and w = 0.94 give a left edge
    // of 21.6 and a width of 676.8.
    const ImVec2 screen = ImGui::GetIO().DisplaySize;
    ImGui::SetNextWindowPos(ImVec2(screen.x * x, screen.y * y), ImGuiCond_Appearing);
    ImGui::SetNextWindowSize(ImVec2(screen.x * w, screen.y * h), ImGuiCond_Appearing);
}

// Fills one row of the two-column table that is open at the time, so it may only be called between
// BeginTable and EndTable.
void Row(const char* name, const std::string& value) {
    ImGui::TableNextRow();
    ImGui::TableSetColumnIndex(0);
    ImGui::TextUnformatted(name);
    ImGui::TableSetColumnIndex(1);
    ImGui::TextUnformatted(value.c_str());
}

}  // namespace

// The menu comes before the log and memory windows, so ticking their boxes shows them in the same
// frame. The tag is decided first and returns one frame after the menu closes.
void DebugMenuView::Draw(DebugSystemControl& control) {
    DrawCornerTag(control);
    if (control.m_bMenuOpen) DrawMenu(control);
    if (control.m_bShowLog) DrawLogViewer(control);
    if (control.m_bShowMemory) DrawMemory(control);
}

void DebugMenuView::DrawCornerTag(const DebugSystemControl& control) {
    if (control.m_bButtonTransparent || control.m_bMenuOpen) return;
    const eng::Vector4 corner = DebugSystemControl::CornerRect();
    // The corner rectangle counts y upwards from the bottom, ImGui downwards from the top. On a
    // screen 1280 high, a rectangle at y = 1180 with height 100 gets top = 0.
    const float top = static_cast<float>(eng::Screen::Height()) - corner.y - corner.w;
    // The foreground list paints over every window and takes no input, so the tag is only a
    // picture.
    ImDrawList* list = ImGui::GetForegroundDrawList();
    const ImVec2 at(corner.x + 6.0f, top + 6.0f);
    list->AddRectFilled(at, ImVec2(at.x + ImGui::CalcTextSize("DEBUG").x + 12.0f, at.y + ImGui::GetFontSize() + 8.0f),
                        IM_COL32(20, 20, 30, 110), 6.0f);
    list->AddText(ImVec2(at.x + 6.0f, at.y + 4.0f), IM_COL32(255, 255, 255, 170), "DEBUG");
}

void DebugMenuView::DrawMenu(DebugSystemControl& control) {
    PlaceWindow(0.03f, 0.04f, 0.94f, 0.46f);
    bool open = true;
    // Begin returns false when the window is collapsed, and End is still required. `open` turns
    // false only through the close box, so a collapsed menu stays open.
    if (!ImGui::Begin("Debug menu", &open)) {
        ImGui::End();
        control.SetMenuOpen(open);
        return;
    }
    if (ImGui::CollapsingHeader("Progress", ImGuiTreeNodeFlags_DefaultOpen)) {
        const int count = DebugActions::StageCount();
        ImGui::Text("Stage (1 to %d)", count);
        ImGui::SetNextItemWidth(ImGui::GetFontSize() * 8.0f);
        ImGui::InputInt("##stage", &control.m_iJumpStage);
        // Clamped in every frame and not just on the press, so the field itself shows the stage
        // that the button will jump to.
        control.m_iJumpStage = DebugActions::ClampStage(control.m_iJumpStage);
        ImGui::SameLine();
        if (ImGui::Button("Jump to stage")) DebugActions::JumpToStage(control.m_iJumpStage);
        if (ImGui::Button("Coins 99999999")) DebugActions::SetCoinsToMax();
        ImGui::SameLine();
        if (ImGui::Button("Tickets to 3")) DebugActions::FillTickets();
        // Opened at the same level of the ID stack as the BeginPopupModal below; from inside
        // another ID scope the popup would not be found.
        if (ImGui::Button("Delete all saved keys...")) ImGui::OpenPopup(kDeletePopup);
        // Nothing is deleted until the second button is pressed. EndPopup belongs only to a
        // BeginPopupModal that returned true.
        if (ImGui::BeginPopupModal(kDeletePopup, nullptr, ImGuiWindowFlags_AlwaysAutoResize)) {
            ImGui::TextUnformatted("Coins, stage, tickets, skins and settings\nreturn to a first start.");
            if (ImGui::Button("Delete")) {
                DebugActions::DeleteAllSavedKeys();
                ImGui::CloseCurrentPopup();
            }
            ImGui::SameLine();
            if (ImGui::Button("Cancel")) ImGui::CloseCurrentPopup();
            ImGui::EndPopup();
        }
    }
    if (ImGui::CollapsingHeader("Scenes", ImGuiTreeNodeFlags_DefaultOpen)) {
        if (ImGui::Button("Title scene")) DebugActions::GoToTitle();
        ImGui::SameLine();
        if (ImGui::Button("Scratch scene")) DebugActions::GoToScratch();
        // Read afresh each frame, so the box shows the manager's state. Without an AdManager a
        // tick has no effect and the box is clear again in the next frame.
        bool hidden = DebugActions::BannerHidden();
        if (ImGui::Checkbox("Hide the banner", &hidden)) DebugActions::SetBannerHidden(hidden);
    }
    if (ImGui::CollapsingHeader("Board")) {
        ImGui::TextUnformatted("Floor tile at column, row");
        ImGui::SetNextItemWidth(ImGui::GetFontSize() * 7.0f);
        ImGui::InputInt("##tilex", &control.m_iTileX);
        ImGui::SameLine();
        ImGui::SetNextItemWidth(ImGui::GetFontSize() * 7.0f);
        ImGui::InputInt("##tiley", &control.m_iTileY);
        // Column and row are passed on as typed, unlike the stage; where the board gives no tile,
        // RaiseFloorTile logs a warning and moves nothing.
        if (ImGui::Button("Raise")) DebugActions::RaiseFloorTile(control.m_iTileX, control.m_iTileY, DebugActions::FLOOR_STEP);
        ImGui::SameLine();
        if (ImGui::Button("Lower")) DebugActions::RaiseFloorTile(control.m_iTileX, control.m_iTileY, -DebugActions::FLOOR_STEP);
        if (ImGui::Button("Camera to the overhead spot")) DebugActions::SwitchCameraToDebugPosition();
    }
    if (ImGui::CollapsingHeader("Switches")) {
        bool offline = DebugActions::ForceOffline();
        if (ImGui::Checkbox("Force offline", &offline)) DebugActions::SetForceOffline(offline);
        // Edited as a copy so that a change goes through the setter instead of straight into the
        // field.
        bool logPresses = control.m_bLogButtonPresses;
        if (ImGui::Checkbox("Log every button press", &logPresses)) control.SetLogButtonPresses(logPresses);
        ImGui::Text("Open at start-up: %s (Settings/Debug)", control.IsDebugSystemDuringStartUp() ? "yes" : "no");
    }
    ImGui::Separator();
    // Bound to the same flags as the close boxes of the two windows, so closing a window also
    // clears its tick here.
    ImGui::Checkbox("Log", &control.m_bShowLog);
    ImGui::SameLine();
    ImGui::Checkbox("Memory", &control.m_bShowMemory);
    ImGui::SameLine();
    if (ImGui::Button("Close")) open = false;
    ImGui::End();
    // The Close button only marks the wish; the state changes once the window has been ended
    // properly.
    if (!open) control.SetMenuOpen(false);
}

void DebugMenuView::DrawLogViewer(DebugSystemControl& control) {
    PlaceWindow(0.03f, 0.52f, 0.94f, 0.44f);
    if (!ImGui::Begin("Log", &control.m_bShowLog)) {
        ImGui::End();
        return;
    }
    LogHistory& log = control.log();
    LogHistory::Filter& filter = control.m_LogFilter;
    char label[48];
    // The counts come from the log itself and not from the filtered list, so an unticked level
    // still shows how many lines it has.
    std::snprintf(label, sizeof label, "Info %d", log.Count(eng::LogLevel::Info));
    ImGui::Checkbox(label, &filter.info);
    ImGui::SameLine();
    std::snprintf(label, sizeof label, "Warning %d", log.Count(eng::LogLevel::Warning));
    ImGui::Checkbox(label, &filter.warning);
    ImGui::SameLine();
    std::snprintf(label, sizeof label, "Error %d", log.Count(eng::LogLevel::Error));
    ImGui::Checkbox(label, &filter.error);
    char text[128];
    // The edit box works on a fixed buffer, which holds 127 characters and the final zero. The
    // filter is overwritten only when the text is edited, so a longer one stays whole until then.
    std::snprintf(text, sizeof text, "%s", filter.text.c_str());
    ImGui::SetNextItemWidth(ImGui::GetContentRegionAvail().x * 0.7f);
    if (ImGui::InputTextWithHint("##filter", "filter", text, sizeof text)) filter.text = text;
    ImGui::SameLine();
    // Clearing comes before the list is filtered, so the indices below never refer to lines that
    // are gone.
    if (ImGui::Button("Clear")) log.Clear();

    // The result is not tested because EndChild has to be called either way.
    ImGui::BeginChild("lines", ImVec2(0, 0), true, ImGuiWindowFlags_HorizontalScrollbar);
    // Holds indices into log.lines(), not copies, so the log must not change until the loop below
    // is done.
    const std::vector<size_t> shown = log.Filtered(filter);
    // Submits only the rows in view, which keeps a long log cheap to draw: with 5000 lines and 30
    // visible, about 30 are formatted. It relies on all rows having the same height, so each entry
    // should stay on one line.
    ImGuiListClipper clipper;
    clipper.Begin(static_cast<int>(shown.size()));
    while (clipper.Step()) {
        for (int i = clipper.DisplayStart; i < clipper.DisplayEnd; ++i) {
            const LogHistory::Line& line = log.lines()[shown[static_cast<size_t>(i)]];
            ImGui::PushStyleColor(ImGuiCol_Text, LevelColour(line.level));
            // The message goes in as an argument, never as the format, so a percent sign in it is
            // printed as it is.
            ImGui::Text("%s %lld  %s", LevelTag(line.level), static_cast<long long>(line.frame), line.text.c_str());
            ImGui::PopStyleColor();
        }
    }
    // The newest lines stay in view unless the reader has scrolled up.
    if (ImGui::GetScrollY() >= ImGui::GetScrollMaxY() - 1.0f) ImGui::SetScrollHereY(1.0f);
    ImGui::EndChild();
    ImGui::End();
}

void DebugMenuView::DrawMemory(DebugSystemControl& control) {
    PlaceWindow(0.38f, 0.06f, 0.59f, 0.32f);
    if (!ImGui::Begin("Memory", &control.m_bShowMemory)) {
        ImGui::End();
        return;
    }
    // Gathered anew in each frame that the window is open and not collapsed; a hidden window costs
    // nothing.
    const MemoryReport report = MemoryReport::Gather();
    if (ImGui::BeginTable("memory", 2, ImGuiTableFlags_RowBg)) {
        // A resident size of 0 stands for a figure that could not be had, so it is not shown as
        // zero bytes.
        Row("Resident", report.residentBytes ? MemoryReport::Bytes(report.residentBytes) : "unknown");
        Row("Objects", std::to_string(report.objects));
        Row("Components", std::to_string(report.components));
        Row("Routines", std::to_string(report.routines));
        // The texture and target figures mean something only when gpuKnown is set; otherwise one
        // row says so in place of misleading zeros.
        if (report.gpuKnown) {
            Row("Textures", std::to_string(report.textures) + "  " + MemoryReport::Bytes(report.textureBytes));
            Row("Render targets",
                std::to_string(report.renderTargets) + "  " + MemoryReport::Bytes(report.renderTargetBytes));
        } else {
            Row("GPU", "not drawn");
        }
        Row("Audio sources",
            std::to_string(report.audioSourcesPlaying) + " playing of " + std::to_string(report.audioSources));
        ImGui::EndTable();
    }
    // The empty test comes first, so without pools not even the header is drawn.
    if (!report.particlePools.empty() && ImGui::CollapsingHeader("Particle pools")) {
        if (ImGui::BeginTable("pools", 2, ImGuiTableFlags_RowBg)) {
            for (const MemoryReport::PoolUse& pool : report.particlePools) {
                Row(pool.type.c_str(), std::to_string(pool.inUse) + " / " + std::to_string(pool.size));
            }
            ImGui::EndTable();
        }
    }
    ImGui::End();
}
