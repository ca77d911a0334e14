#pragma once

#include <cstdint>

// What the debug menu's buttons do, each through the game's own managers and store
// rules (keys written with PlayerPrefs and flushed, scenes changed by GameFlowManager),
// so tests drive exactly what a press does.
class DebugActions {
public:
    static constexpr int MAX_COINS = 99999999;
    static constexpr float FLOOR_STEP = 1.0f;

    // Rows of "StageDataConfig" (0 when the table is missing).
    static int StageCount();
    // 1 to the stage count (1 when there are no stages).
    static int ClampStage(int stage);
    // Makes the clamped stage the saved one ("STAGE_NUM" and the number shown) and
    // flushes; the title is not reloaded (the command line uses this before start-up).
    static int SetSavedStage(int stage);
    // SetSavedStage, then the title scene is reloaded on that stage.
    static int JumpToStage(int stage);
    static void SetCoinsToMax();
    static void FillTickets();
    // Every saved key goes, the first-start keys are written again and the title
    // reloads, so the game behaves as on its first start.
    static void DeleteAllSavedKeys();
    static void GoToTitle();
    // False (logged) when this build has no "ScratchScene".
    static bool GoToScratch();
    // A hidden banner stays hidden when screens ask for it, until shown again.
    static void SetBannerHidden(bool hidden);
    static bool BannerHidden();
    // Moves the floor tile at the board cell (column x, row y) up by `step` (down when
    // negative); false when there is no board or no tile there. Returns the new height.
    static bool RaiseFloorTile(int x, int y, float step, float* newHeight = nullptr);
    static void SetForceOffline(bool offline);
    static bool ForceOffline();
    // The main camera to the fixed overhead spot; false without a title scene camera.
    static bool SwitchCameraToDebugPosition();
};
