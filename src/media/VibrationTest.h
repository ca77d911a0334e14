#pragma once

#include "engine/core/Core.h"

// A test screen with one button per vibration length.
class VibrationTest : public eng::Component {
public:
    void OnButtonVibrationShoot();
    void OnButtonVibrationMiddle();
    void OnButtonVibrationLong();
};
