#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Core.h"
#include "engine/platform/VibrationBackend.h"

// Short vibrations of three fixed lengths, unless the player switched them off.
// Not persistent: each scene finds or creates its own on first use.
class VibrationManager : public eng::Component {
public:
    enum class eVIBRATION_LONG { NONE = -1, SHOOT = 0, MIDDLE = 1, LONG = 2 };

    static constexpr int64_t cVIBRATION_LONG_ANDROID_SHOOT = 30;
    static constexpr int64_t cVIBRATION_LONG_ANDROID_MIDDLE = 60;
    static constexpr int64_t cVIBRATION_LONG_ANDROID_LONG = 400;

    // The manager of the loaded scenes; one named "VibrationManager" is created when
    // there is none.
    static VibrationManager* Instance();

    // The device's vibrator, taken on a manager's first frame; it outlives managers.
    // Empty until then (requests do nothing) and when the platform drops its device.
    static std::weak_ptr<eng::VibrationBackend> vibrator;

    // Set directly by VibrationButton.
    bool VibrationFlag_ = true;

    // Takes the stored switch ("Vibration_State"), so a choice made in an earlier
    // session or scene holds before the options screen is ever opened.
    void Awake() override;
    void Start() override;
    void CallNativeVibration(eVIBRATION_LONG VibrationLong);
    void SetVibrationFlagOnOff(bool flag) { VibrationFlag_ = flag; }
    bool getVibrationFlag_() const { return VibrationFlag_; }

private:
    static eng::Ref<VibrationManager> Instance_;
};
