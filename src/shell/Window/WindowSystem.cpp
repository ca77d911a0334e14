/*
 * Queues pop-up windows and plays them one after another. WindowShow starts Show as a routine,
 * CreateWindow appends an inactive copy to CreateStorageWindowList_, and the request that brings
 * the list to one entry runs WindowListShow, which drains it along with whatever is queued
 * meanwhile. An entry stays in the list until its window is over, so later requests see a
 * non-empty list and start no second drain. Show creates nothing until Start has set _InitEnd.
 */
#include "src/shell/Window/WindowSystem.h"

#include <array>
#include <string_view>

#include "engine/core/PersistentSingleton.h"
#include "engine/ui/Text.h"
#include "src/common/SceneObjectExtensions.h"

namespace Window {

namespace {

// Indexed by the enum's value, so the order here must follow eWindowListId: "Popup_Pause" stands
// at index 12. If the count grows without a new name, the last entry is an empty string and the
// template path ends at "Window/".
constexpr std::array<std::string_view, WindowSystem::eWindowListIdCount> kIdNames{
    "Window_GetSkin",         "Window_GetCoin",      "Window_RankUp",
    "Popup_ConnectionError",  "Popup_Quitgame",      "Popup_Reward_GetSkin",
    "Popup_Reward_RankUp",    "Popup_Text_QuitGame", "Popup_Text_ConnectionError",
    "Popup_Text_AgreeWindow", "Popup_Text_Credit",   "Popup_Review",
    "Popup_Pause",
    "Popup_Text_Document",
    "Popup_SaveNotice",
    "Popup_StageCode",
};

}  // namespace

eng::Ref<WindowSystem> WindowSystem::_Instance;

std::string WindowSystem::eWindowListIdName(eWindowListId id) {
    const int index = static_cast<int>(id);
    if (index < 0 || index >= eWindowListIdCount) return std::to_string(index);
    return std::string(kIdNames[static_cast<size_t>(index)]);
}

// Fills the newest queue entry, so it needs _InitEnd to be set: until then WindowShow returns
// before its window is in the queue.
bool WindowSystem::ShowMessage(eWindowListId id, const std::string& text) {
    WindowShow(id, true);
    WindowBase* window = GetCurrentTopWindow();
    eng::Transform* message = window ? window->transform()->FindDeep("Message") : nullptr;
    eng::Text* label = message ? message->gameObject()->GetComponent<eng::Text>() : nullptr;
    if (!label) {
        eng::Log::Error("WindowSystem: the window " + eWindowListIdName(id) + " has no message to fill in");
        return false;
    }
    label->SetText(text);
    return true;
}

std::string WindowSystem::TemplatePath(eWindowListId id) { return "Window/" + eWindowListIdName(id); }

void WindowSystem::Awake() { eng::ClaimPersistentInstance(this, _Instance); }

void WindowSystem::Start() { _InitEnd = true; }

void WindowSystem::OnDestroy() {
    // A second instance that is destroyed must not clear the reference to the one in use.
    if (_Instance.Get() == this) _Instance.Reset();
}

void WindowSystem::WindowShow(eWindowListId id, bool isScreenOut) { StartRoutine(Show(id, isScreenOut)); }

eng::Routine WindowSystem::Show(eWindowListId id, bool isScreenOut) {
    while (!_InitEnd) co_await eng::NextFrame{};
    if (!CreateWindow(id)) co_return;
    // Only the request that finds the queue empty shows it; later ones wait their turn.
    if (CreateStorageWindowList_.size() == 1) co_await WindowListShow(isScreenOut);
}

WindowBase* WindowSystem::CreateWindow(eWindowListId id) {
    // The first request for an id adds an empty entry here. A loaded template stays in it for
    // later copies, while a failed load leaves it empty and is tried again next time.
    std::optional<eng::Prefab>& entry = WindowsDic_[id];
    const std::string path = TemplatePath(id);
    if (!entry) {
        entry = eng::Resources::LoadPrefab(path);
        if (!entry) {
            eng::Log::Error("WindowSystem: the window template '" + path + "' could not be loaded");
            return nullptr;
        }
    }

    eng::GameObject* copy = nullptr;
    {
        // Built inactive, so the window wakes only when its turn comes.
        eng::Engine::BuildScope scope;
        copy = eng::Instantiate(*entry, _WindowArea.Get(), false);
        if (copy) copy->SetActive(false);
    }
    WindowBase* window = copy ? copy->GetComponent<WindowBase>() : nullptr;
    if (!window) {
        eng::Log::Error("WindowSystem: the window template '" + path + "' has no WindowBase");
        if (copy) eng::Destroy(copy);
        // Forgets the unusable template, so IsTemplateCached says false and the next request loads
        // it again.
        entry.reset();
        return nullptr;
    }
    if (eng::Canvas* canvas = _Canvas.Get())
        SceneObjectExtensions::SetLayerRecursively(copy, canvas->gameObject()->layer(), true);
    CreateStorageWindowList_.emplace_back(window);
    return window;
}

eng::Routine WindowSystem::WindowListShow(bool isScreenOut) {
    if (isScreenOut) {
        if (ScreenOutManager* overlay = _ScreenOutManager.Get(); overlay && !overlay->Enable())
            overlay->StartFadeIn();
    }
    while (!CreateStorageWindowList_.empty()) {
        // A copy of the reference, not a reference into the vector: windows queued during the wait
        // below may move the vector's storage.
        eng::Ref<WindowBase> window = CreateStorageWindowList_.front();
        if (WindowBase* w = window.Get()) {
            w->gameObject()->SetActive(true);
            w->WindowSetting();
            w->StartShow();
            while (window && !window->ShowEnded()) co_await eng::NextFrame{};
            if (WindowBase* done = window.Get()) eng::Destroy(done->gameObject());
        }
        CreateStorageWindowList_.erase(CreateStorageWindowList_.begin());
    }
    if (isScreenOut) {
        ScreenOutManager* overlay = _ScreenOutManager.Get();
        // A fade asked for while the overlay still fades in would be dropped and leave
        // the screen dark for good, so let the fade-in finish first.
        while (overlay && overlay->IsBusy()) {
            co_await eng::NextFrame{};
            // Read again after each frame, as the overlay can be destroyed during the wait.
            overlay = _ScreenOutManager.Get();
        }
        if (overlay) overlay->StartFadeOut();
    }
}

WindowBase* WindowSystem::GetCurrentTopWindow() const {
    for (auto it = CreateStorageWindowList_.rbegin(); it != CreateStorageWindowList_.rend(); ++it) {
        if (WindowBase* w = it->Get()) return w;
    }
    return nullptr;
}

WindowBase* WindowSystem::GetListTopWindow() const {
    return CreateStorageWindowList_.empty() ? nullptr : CreateStorageWindowList_.front().Get();
}

bool WindowSystem::IsTemplateCached(eWindowListId id) const {
    // Uses find because operator[] would add an entry. An entry can also be there without a
    // template, after a failed load.
    auto it = WindowsDic_.find(id);
    return it != WindowsDic_.end() && it->second.has_value();
}

eng::Routine WindowSystem::AnimationPlay(eng::Ref<eng::Animator> animator, std::string animationName,
                                         bool waitEnd) {
    eng::Animator* a = animator.Get();
    if (!a) co_return;
    // Without this check, the wait below would watch the time of whatever other state is playing.
    // An unknown state ends the routine after one frame instead.
    const bool known = a->HasState(0, eng::Animator::StringToHash(animationName));
    a->Play(animationName, 0, 0.0f);
    co_await eng::NextFrame{};
    if (!waitEnd || !known) co_return;
    while (animator && animator->GetCurrentAnimatorStateInfo(0).normalizedTime < 1.0f)
        co_await eng::NextFrame{};
}

}  // namespace Window
