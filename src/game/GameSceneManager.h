#pragma once

#include <cstdint>

#include "engine/core/Core.h"
#include "src/economy/ResultManager.h"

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

    eng::Ref<MainGameManager> _MainGameManager;
    eng::Ref<TitleSceneFlowManager> _TitleSceneFlowManager;
    bool _InitEndFlg = false;
    bool endFlag = false;

    void Start() override;
    void Update() override;

    void StartGameFunc();
    // Another attempt, only while the stage runs.
    void Reset();
    static uint8_t GetScratchRandomRangeCnt();
    // The countdown of clears until tickets show again, after a clear with `tickets`.
    static int NextScratchCount(int current, int tickets);

private:
    void InitAppStartSetting();
    eng::Routine ClearFlowRoutine();
    eng::Routine CrashProductionRoutine();
    // Tells the results how the stage ended, then shows them.
    void HandOver(ResultManager::eGAMECLEAR_STATUS outcome, int coins);
};
