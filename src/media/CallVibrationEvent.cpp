/*
 * Passes the requested vibration kind straight on to the shared vibration manager.
 */
#include "src/media/CallVibrationEvent.h"

void CallVibrationEvent::CallVibration(VibrationManager::eVIBRATION_LONG LongType) {
    VibrationManager::Instance()->CallNativeVibration(LongType);
}
