/*
 * Finds or creates the vibration manager and turns a requested length into milliseconds for the
 * device. Awake loads the stored switch and Start takes the vibrator; CallNativeVibration needs
 * the switch on and a device that still exists.
 */
#include "src/media/VibrationManager.h"

#include "engine/platform/Vibration.h"
#include "engine/storage/PlayerPrefs.h"
#include "src/media/VibrationButton.h"

eng::Ref<VibrationManager> VibrationManager::Instance_;
std::weak_ptr<eng::VibrationBackend> VibrationManager::vibrator;

VibrationManager* VibrationManager::Instance() {
    // A manager waiting for destruction can still be reached, so it is treated as gone; a flag set
    // on it would soon be lost.
    if (Instance_ && !Instance_->gameObject()->IsDestroyPending()) return Instance_.Get();
    Instance_.Reset();
    for (const auto& object : eng::Engine::Current().objects()) {
        if (!object->activeInHierarchy() || object->IsDestroyPending()) continue;
        if (auto* found = object->GetComponent<VibrationManager>()) {
            Instance_ = found;
            return found;
        }
    }
    eng::GameObject* object = eng::GameObject::Create("VibrationManager");
    Instance_ = object->AddComponent<VibrationManager>();
    return Instance_.Get();
}

void VibrationManager::Awake() {
    const std::string stored = eng::PlayerPrefs::GetString(VibrationButton::cSAVEDFATA_NAME_VIBRATION, "true");
    // Any other text leaves the default, as the options' switch does.
    if (stored == "false") VibrationFlag_ = false;
    if (stored == "true") VibrationFlag_ = true;
}

void VibrationManager::Start() { vibrator = eng::Vibration::Backend(); }

void VibrationManager::CallNativeVibration(eVIBRATION_LONG VibrationLong) {
    if (!VibrationFlag_) {
        eng::Log::Info("振動オフ");
        return;
    }
    // Values other than LONG and MIDDLE keep this shortest length, 30 milliseconds.
    int64_t milliseconds = cVIBRATION_LONG_ANDROID_SHOOT;
    if (VibrationLong == eVIBRATION_LONG::LONG) {
        milliseconds = cVIBRATION_LONG_ANDROID_LONG;
    } else if (VibrationLong == eVIBRATION_LONG::MIDDLE) {
        milliseconds = cVIBRATION_LONG_ANDROID_MIDDLE;
    }
    // The locked pointer keeps the device alive until the call returns.
    if (const auto device = vibrator.lock()) device->Vibrate(milliseconds);
}
