#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Core.h"

// Keeps a small record of its own in the store (agreement, coins, sound and vibration
// flags), loaded when it is created and saved at every change of the active scene,
// and counts the result screens of this run. Persistent singleton.
class GameManager : public eng::Component {
public:
    static constexpr std::string_view _AGREE_AND_ACCEPT = "Agree and Accept";
    static constexpr std::string_view _HAVE_COINS = "Have Coins";
    static constexpr std::string_view _ENABLE_SOUND = "Enable Sound";
    static constexpr std::string_view _ENABLE_VIBRATION = "Enable Vibration";
    static constexpr int TargetFrameRate = 60;

    // The live instance, or null.
    static GameManager* Instance() { return instance_.Get(); }

    bool m_bIsAgreeAndAccept = false;
    int64_t HaveCoins = 0;
    bool EnableSound = true;
    bool EnableVibration = true;
    // Result screens shown since the application started; never stored.
    int GamePlayCount = 0;
    // The outcome (ResultManager::eGAMECLEAR_STATUS as a number, -1 before any) and the
    // collected coins of the last stage played in this run; never stored.
    int LastStageOutcome = -1;
    int LastStageCoins = 0;
    int _GamePlayCount() const { return GamePlayCount; }
    void _GamePlayCount(int value) { GamePlayCount = value; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    // Going to the background, losing focus or quitting may be the last chance to save:
    // the live instance saves its record and flushes every pending key.
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationQuit() override;

    // Resets the record, then reads it back from the store (absent keys keep defaults).
    void Load();
    // Writes the four keys and flushes the store.
    void Save();
    // Resets the record to its defaults; the store is left alone.
    void ClearData();
    // Resets the record and deletes every key of the store, not only this record's.
    void DeleteSaveData();
    void SetSoundEnable(bool enable) { EnableSound = enable; }
    void SetVibrationEnable(bool enable) { EnableVibration = enable; }
    // Kept for the store-review window; opening pages is GlobalFunctionManager's job.
    void OpenURL(const std::string& url);

private:
    static eng::Ref<GameManager> instance_;
    int sceneListenerId_ = 0;
};
