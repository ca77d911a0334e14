/*
 * Button handlers that each request one length from the current VibrationManager; its switch
 * applies here too, so with vibration off a press only logs.
 */
#include "src/media/VibrationTest.h"

#include "src/media/VibrationManager.h"

void VibrationTest::OnButtonVibrationShoot() {
    VibrationManager::Instance()->CallNativeVibration(VibrationManager::eVIBRATION_LONG::SHOOT);
}

void VibrationTest::OnButtonVibrationMiddle() {
    VibrationManager::Instance()->CallNativeVibration(VibrationManager::eVIBRATION_LONG::MIDDLE);
}

void VibrationTest::OnButtonVibrationLong() {
    VibrationManager::Instance()->CallNativeVibration(VibrationManager::eVIBRATION_LONG::LONG);
}
