#pragma once

#include <cstdint>

#include "engine/core/Core.h"
#include "src/economy/ResultManager.h"

class CrashCaption;
class PauseWindowBase;
class MainGameManager;
class TitleSceneFlowManager;

// Drives the main game inside the title scene: sets it up on the first frame, starts
// the stage when asked, updates it while the main game screen is shown, and plays the
// clear or crash sequence that hands over to the results.
class GameSceneManager : public eng::Component {
public:
    enum class ResultType { None = -1, Clear = 0, GameOver = 1 };
    static constexpr uint8_t MinScratchBreadth = 3;
    static constexpr uint8_t MaxScratchBreadth = 5;
    // The crash caption stays at least this long (real time), and this long at most
    // without a tap.
    static constexpr double CaptionMinSeconds = 1.5;
    static constexpr double CaptionMaxSeconds = 3.0;
    // How close the camera comes to the crash.
    static constexpr float CrashFocusDistance = 55.0f;

    eng::Ref<MainGameManager> _MainGameManager;
    eng::Ref<TitleSceneFlowManager> _TitleSceneFlowManager;
    eng::Ref<CrashCaption> _CrashCaption;
    eng::Ref<PauseWindowBase> _PauseWindow;
    bool _InitEndFlg = false;
    bool endFlag = false;
    // The stage stands still under the pause window.
    bool _PauseFlg = false;
    // The time scale the pause took away, given back on resume.
    float _PauseTimeScale = 1.0f;

    void Start() override;
    void Update() override;
    // The app going to the background (or its window losing focus) pauses a running stage.
    void OnApplicationPause(bool paused) override;

    void StartGameFunc();
    // Another attempt, only while the stage runs.
    void Reset();
    // The loss panel's RETRY and the pause window's restart: the same stage back in the
    // drawing phase with the player's lines kept, without reloading the scene.
    void RetryStage();
    // True while a stage has started and not ended (drawing or running).
    bool CanPause() const;
    // Time scale 0, sounds held, the store flushed, the pause window shown. Only when
    // CanPause and not paused already.
    void PauseGame();
    // Back to the time scale and sounds the pause held; fast forward only with a finger
    // still down.
    void ResumeGame();
    // The pause window's restart (a retry) and title buttons.
    void RestartGame();
    void BackToTitle();
    bool IsPause() const { return _PauseFlg; }
    static uint8_t GetScratchRandomRangeCnt();
    // The countdown of clears until tickets show again, after a clear with `tickets`.
    static int NextScratchCount(int current, int tickets);

private:
    void InitAppStartSetting();
    eng::Routine ClearFlowRoutine();
    eng::Routine CrashProductionRoutine();
    // Holds the caption for CaptionMinSeconds at least; a tap (a new finger) ends the
    // hold from then on, and CaptionMaxSeconds end it anyway.
    eng::Routine CaptionHoldRoutine();
    // Tells the results how the stage ended, then shows them.
    void HandOver(ResultManager::eGAMECLEAR_STATUS outcome, int coins);
};
