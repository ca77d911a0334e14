#pragma once

#include "engine/core/Core.h"

// The results screen's record of the stage that just ended: the outcome and the coins
// the trains collected. The game scene flow fills it before it switches to the results;
// the screen itself starts through the switchboard's result hook.
class ResultManager : public eng::Component {
public:
    // Also the index into the per-outcome objects of the screen.
    enum class eGAMECLEAR_STATUS { NONE = -1, eWIN = 0, eLOSE = 1 };

    eGAMECLEAR_STATUS WinLose_ = eGAMECLEAR_STATUS::NONE;
    // Coins collected on the field; later the coins paid.
    int GetCoin = 0;

    void ResultSetting(eGAMECLEAR_STATUS status, int coins);
};
