/*
 * Sets up shared game settings at start and offers waits on animations and a connectivity check.
 * Waking claims the persistent instance, reads the network settings if they have not been read
 * yet, sets the frame rate and fills in saved defaults. The waits are routines that look at layer
 * 0 between frames and then call an optional callback. The connectivity check puts two offline
 * switches ahead of a replaceable probe. Switches and probe are static, so they belong to the
 * whole run and not to one component.
 */
#include "src/shell/GlobalFunctionManager.h"

#include <algorithm>

#include "engine/platform/Application.h"
#include "engine/storage/ResourceLoader.h"
#include "src/economy/SaveDataSetup.h"
#include "src/services/AdManager.h"

eng::Ref<GlobalFunctionManager> GlobalFunctionManager::_Instance;
bool GlobalFunctionManager::s_DebugForceOffline = false;
bool GlobalFunctionManager::s_SettingForceOffline = false;
bool GlobalFunctionManager::s_SettingsRead = false;

namespace {

using Reachability = eng::NetworkReachability::Status;

// Kept inside a function so it is constructed on first use, whatever order the static objects of
// other files start in. An empty function means the platform is asked.
std::function<Reachability()>& Probe() {
    static std::function<Reachability()> probe;
    return probe;
}

}  // namespace

void GlobalFunctionManager::Awake() {
    eng::ClaimPersistentInstance(this, _Instance);
    if (!s_SettingsRead) ReloadNetworkSettings();
    // Also in a copy that is about to vanish, as the first one did.
    eng::Time::SetTargetFrameRate(TargetFrameRate);
    ExistsSaveData();
}

// Only the registered instance clears the reference, so the end of a duplicate leaves the first
// manager reachable.
void GlobalFunctionManager::OnDestroy() {
    if (_Instance == this) _Instance.Reset();
}

void GlobalFunctionManager::ExistsSaveData() { SaveDataSetup::ExistsSaveData(); }

eng::Routine GlobalFunctionManager::StartAdShowRoutine() {
    while (!AdManager::Instance() || !AdManager::Instance()->IsReady()) co_await eng::NextFrame{};
    // The ad manager may go away during this frame, so it is looked up again afterwards instead of
    // keeping a pointer across the wait.
    co_await eng::NextFrame{};
    if (AdManager* ads = AdManager::Instance()) ads->EnableBanner();
}

bool GlobalFunctionManager::IsEndAnim(const eng::Animator* animator, std::string_view animName) {
    if (!animator) return false;
    const eng::AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
    return info.IsName(animName) && info.normalizedTime >= 1.0f;
}

eng::Routine GlobalFunctionManager::WaitEndAnimRoutine(eng::Ref<eng::Animator> animator, std::string animName,
                                                       std::function<void()> EndFunc) {
    // What the wait guards (a button lock, a touch blocker) must never be held for good:
    // a state that is not there is not waited for, and one that never comes or never
    // ends is given up once it has had its own length and a margin.
    const std::shared_ptr<const eng::AnimatorController> controller =
        animator ? animator->runtimeAnimatorController() : nullptr;
    const int index =
        controller && !controller->layers().empty() ? controller->layers().front().FindState(animName) : -1;
    // A missing animator, a missing controller, an empty layer list and an unknown state all
    // arrive here as a negative index. The callback still runs, so whatever the caller holds is
    // released.
    if (index < 0) {
        eng::Log::Warning(
            "アニメーション待ち: " + animName + " がありません" +
            (animator ? std::string(" (") + animator->gameObject()->name() + ")" : std::string()));
        if (EndFunc) EndFunc();
        co_return;
    }
    const eng::AnimState& state = controller->layers().front().states[static_cast<size_t>(index)];
    // The limit has to run on the clock that drives the animator, or a changed time scale would
    // make the two drift apart.
    const bool unscaled = animator->updateMode() == eng::AnimatorUpdateMode::UnscaledTime;
    const auto now = [unscaled] {
        return unscaled ? eng::Time::UnscaledTime() : eng::Time::TimeSinceStart();
    };
    // A 2 s state at speed 1 on an animator at speed 0.5 gets 2 / 0.5 + 3 = 7 s. At speed 0 the
    // divisor is raised to 0.1, giving 23 s instead of a division by zero.
    const double limit = now() + state.length / std::max(state.speed * animator->speed(), kSlowestAnimSpeed) +
                         kAnimWaitMarginSeconds;
    bool over = false;
    while (!over) {
        // Tested on every turn because the animator can be destroyed while the routine is
        // suspended.
        if (!animator || now() > limit) {
            eng::Log::Warning("アニメーション待ち: " + animName + " が終わりません。待つのをやめます");
            if (EndFunc) EndFunc();
            break;
        }
        const eng::AnimatorStateInfo snapshot = animator->GetCurrentAnimatorStateInfo(0);
        if (snapshot.IsName(animName)) {
            co_await eng::NextFrame{};
            // Deliberately the snapshot from before the wait.
            if (snapshot.normalizedTime >= 1.0f) {
                // The loop ends only at its next test, so two more frames pass after the callback
                // before the routine itself ends.
                over = true;
                if (EndFunc) EndFunc();
            } else {
                // An unfinished state is sampled again after three frames: the one before the
                // test, this one and the one at the foot of the loop.
                co_await eng::NextFrame{};
            }
        }
        co_await eng::NextFrame{};
    }
    co_await eng::NextFrame{};
}

eng::Routine GlobalFunctionManager::ChangeAnimCheckRoutine(eng::Ref<eng::Animator> animator,
                                                           std::string animName,
                                                           std::function<void()> EndFunc) {
    // Without this frame, an animator that has yet to enter the state would be taken for one that
    // has already left it.
    co_await eng::NextFrame{};
    while (animator && animator->GetCurrentAnimatorStateInfo(0).IsName(animName)) co_await eng::NextFrame{};
    if (EndFunc) EndFunc();
    co_await eng::NextFrame{};
}

bool GlobalFunctionManager::OpenURL(const std::string& url) { return eng::Application::OpenURL(url); }

bool GlobalFunctionManager::InternetConditionCheck() {
    Reachability status = Reachability::NotReachable;
    // Either switch leaves the status at NotReachable, and then neither the probe nor the platform
    // is asked.
    if (!s_DebugForceOffline && !s_SettingForceOffline) {
        status = Probe() ? Probe()() : eng::NetworkReachability::Current();
    }
    switch (status) {
        case Reachability::NotReachable:
            eng::Log::Info("ネットワークには到達不可");
            return false;
        case Reachability::ReachableViaCarrierDataNetwork:
            eng::Log::Info("キャリアデータネットワーク経由で到達可能");
            return true;
        case Reachability::ReachableViaLocalAreaNetwork:
            eng::Log::Info("Wifiまたはケーブル経由で到達可能");
            return true;
    }
    // Reached only by a value outside the three enumerators, which counts as offline.
    eng::Log::Error("エラー発生　internetReachability " + std::to_string(static_cast<int>(status)));
    return false;
}

void GlobalFunctionManager::ReloadNetworkSettings() {
    // Set before the early returns, so a missing or malformed file also counts as read and a later
    // Awake does not try again.
    s_SettingsRead = true;
    // Cleared first, so a reload after the key was removed turns the switch off.
    s_SettingForceOffline = false;
    if (!eng::ResourceLoader::Exists(NETWORK_SETTINGS)) return;
    const std::optional<nlohmann::json> json = eng::ResourceLoader::LoadJson(NETWORK_SETTINGS);
    if (!json) return;
    if (!json->is_object()) {
        eng::Log::Error(std::string(NETWORK_SETTINGS) + " is not a JSON object (it is " + json->type_name() +
                        "); it is ignored and ForceOffline stays false");
        return;
    }
    const auto it = json->find("ForceOffline");
    if (it == json->end()) return;
    // A string "true" or a number 1 is refused here, since get<bool> throws on a value that is not
    // a boolean.
    if (!it->is_boolean()) {
        eng::Log::Error(std::string(NETWORK_SETTINGS) + " の ForceOffline が true/false ではありません");
        return;
    }
    s_SettingForceOffline = it->get<bool>();
}

void GlobalFunctionManager::SetReachabilityProbe(std::function<eng::NetworkReachability::Status()> probe) {
    Probe() = std::move(probe);
}
