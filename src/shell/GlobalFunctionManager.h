#pragma once

#include <functional>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Core.h"
#include "engine/platform/NetworkReachability.h"

// Helpers shared across the game: the first-start defaults, the banner start, waits on
// animation states, opening a web page and the connectivity check. Persistent
// singleton without state of its own.
class GlobalFunctionManager : public eng::Component {
public:
    static constexpr int TargetFrameRate = 60;
    // Room an animation wait leaves beyond the state's own length: a state is entered a
    // frame or two after the wait starts, and transitions may come first.
    static constexpr double kAnimWaitMarginSeconds = 3.0;
    // A state slowed below this counts as running at it when the wait is bounded.
    static constexpr float kSlowestAnimSpeed = 0.1f;
    // {"ForceOffline": true} makes every connectivity check fail (absent: false).
    static constexpr std::string_view NETWORK_SETTINGS = "Settings/Network";

    static eng::Ref<GlobalFunctionManager> _Instance;
    static GlobalFunctionManager* Instance() { return _Instance.Get(); }

    void Awake() override;
    void OnDestroy() override;

    // Creates every missing saved key with its default and flushes the store.
    void ExistsSaveData();
    // Shows the banner one frame after the ad manager reports ready. Run it on the
    // screen that wants the banner; it touches no state of this object.
    eng::Routine StartAdShowRoutine();

    // True when layer 0 stands in `animName` at normalised time 1 or later.
    static bool IsEndAnim(const eng::Animator* animator, std::string_view animName);
    // Ends once `animName` has played to its end (the test reads the state as it was
    // before each wait). Ends at once, with a warning, when the animator or the state is
    // missing, and gives up with a warning when the state has not played to its end
    // within its length (at the slowest counted speed) and kAnimWaitMarginSeconds.
    static eng::Routine WaitEndAnimRoutine(eng::Ref<eng::Animator> animator, std::string animName,
                                           std::function<void()> EndFunc = {});
    // Ends once the animator has left `animName`.
    static eng::Routine ChangeAnimCheckRoutine(eng::Ref<eng::Animator> animator, std::string animName,
                                               std::function<void()> EndFunc = {});
    // Opens an http or https address in the system browser; anything else is refused
    // with a logged error.
    // False when the address could not be opened.
    static bool OpenURL(const std::string& url);
    // True when the internet is reachable by carrier data, Wi-Fi or cable. Logs one line.
    static bool InternetConditionCheck();

    // The debug tools' switch: pretend to be offline.
    static void SetDebugForceOffline(bool offline) { s_DebugForceOffline = offline; }
    static bool DebugForceOffline() { return s_DebugForceOffline; }
    // Re-reads NETWORK_SETTINGS (done when the first manager wakes).
    static void ReloadNetworkSettings();
    static bool SettingForceOffline() { return s_SettingForceOffline; }
    // Tests replace the interface check; empty restores it.
    static void SetReachabilityProbe(std::function<eng::NetworkReachability::Status()> probe);

private:
    static bool s_DebugForceOffline;
    static bool s_SettingForceOffline;
    static bool s_SettingsRead;
};
