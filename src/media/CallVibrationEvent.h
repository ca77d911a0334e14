#pragma once

#include "engine/core/Core.h"
#include "src/media/VibrationManager.h"

// Lets animation events ask for a vibration.
class CallVibrationEvent : public eng::Component {
public:
    void CallVibration(VibrationManager::eVIBRATION_LONG LongType);
};
