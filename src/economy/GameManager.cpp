/*
 * Mirrors four stored keys in memory: Awake loads them, and Save writes them back on scene changes
 * and when the application pauses, loses focus or quits. Start subscribes to scene changes and
 * OnDestroy undoes it, with the listener id as the link between them.
 */
#include "src/economy/GameManager.h"

#include <charconv>
#include <system_error>

#include "engine/storage/PlayerPrefs.h"

eng::Ref<GameManager> GameManager::instance_;

namespace {

bool ParseInt64(const std::string& text, int64_t& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    // The whole text must be one number in range: "12a" stops before the end and fails, although
    // out then already holds 12.
    return ec == std::errc() && ptr == end && !text.empty();
}

}  // namespace

void GameManager::Awake() {
    // A doomed copy still sets the frame rate and loads, as the first one did.
    if (eng::ClaimPersistentInstance(this, instance_)) gameObject()->SetName("GameManager");
    eng::Time::SetTargetFrameRate(TargetFrameRate);
    Load();
}

void GameManager::Start() {
    eng::Ref<GameManager> self(this);
    // The listener holds a reference instead of a bare pointer and tests it before saving.
    sceneListenerId_ = eng::Engine::Current().AddActiveSceneChangedListener([self](eng::Scene, eng::Scene) {
        if (self) self->Save();
    });
}

void GameManager::OnDestroy() {
    // Any copy that got as far as subscribing lets go, so no listener outlives it.
    if (sceneListenerId_ != 0) {
        // The engine may already be gone at shutdown, in which case there is no list to remove
        // from.
        if (eng::Engine* engine = eng::Engine::TryCurrent())
            engine->RemoveActiveSceneChangedListener(sceneListenerId_);
        sceneListenerId_ = 0;
    }
    if (instance_ == this) instance_.Reset();
}

void GameManager::OnApplicationPause(bool paused) {
    if (paused && instance_ == this) Save();
}

void GameManager::OnApplicationFocus(bool focused) {
    if (!focused && instance_ == this) Save();
}

void GameManager::OnApplicationQuit() {
    if (instance_ == this) Save();
}

void GameManager::Load() {
    // The defaults must be set first, because the reads below pass the current fields as fallbacks
    // for absent keys.
    ClearData();
    m_bIsAgreeAndAccept = eng::PlayerPrefs::GetInt(_AGREE_AND_ACCEPT, 0) > 0;
    const std::string coins = eng::PlayerPrefs::GetString(_HAVE_COINS, std::to_string(HaveCoins));
    // Parsing into a separate variable keeps HaveCoins at 0 when the text is rejected halfway.
    int64_t parsed = 0;
    if (ParseInt64(coins, parsed)) {
        HaveCoins = parsed;
    } else {
        eng::Log::Error(std::string(_HAVE_COINS) + " の値が数値ではありません: " + coins);
    }
    EnableSound = eng::PlayerPrefs::GetInt(_ENABLE_SOUND, EnableSound ? 1 : 0) > 0;
    EnableVibration = eng::PlayerPrefs::GetInt(_ENABLE_VIBRATION, EnableVibration ? 1 : 0) > 0;
}

void GameManager::Save() {
    eng::PlayerPrefs::SetInt(_AGREE_AND_ACCEPT, m_bIsAgreeAndAccept ? 1 : 0);
    eng::PlayerPrefs::SetString(_HAVE_COINS, std::to_string(HaveCoins));
    eng::PlayerPrefs::SetInt(_ENABLE_SOUND, EnableSound ? 1 : 0);
    eng::PlayerPrefs::SetInt(_ENABLE_VIBRATION, EnableVibration ? 1 : 0);
    eng::PlayerPrefs::Save();
}

// The counters of the current run are not part of the record and keep their values.
void GameManager::ClearData() {
    m_bIsAgreeAndAccept = false;
    HaveCoins = 0;
    EnableSound = true;
    EnableVibration = true;
}

// The next Save creates the four keys again from whatever the record then holds.
void GameManager::DeleteSaveData() {
    ClearData();
    eng::PlayerPrefs::DeleteAll();
}

void GameManager::OpenURL(const std::string& /*url*/) {}
