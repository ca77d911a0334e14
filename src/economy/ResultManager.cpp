#include "src/economy/ResultManager.h"

void ResultManager::ResultSetting(eGAMECLEAR_STATUS status, int coins) {
    WinLose_ = status;
    GetCoin = coins;
}
