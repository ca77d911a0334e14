#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Core.h"
#include "engine/ui/Canvas.h"
#include "src/shell/ScreenOutManager.h"
#include "src/shell/Window/WindowBase.h"

namespace Window {

// Shows pop-up windows one at a time, oldest request first. A caller asks with
// WindowShow and, on the next line, takes the new window from GetCurrentTopWindow to
// set its button callbacks. Persistent singleton.
class WindowSystem : public eng::Component {
public:
    // The value's name is also the template's resource name under "Window/".
    enum class eWindowListId {
        Window_GetSkin = 0,
        Window_GetCoin = 1,
        Window_RankUp = 2,
        Popup_ConnectionError = 3,
        Popup_Quitgame = 4,
        Popup_Reward_GetSkin = 5,
        Popup_Reward_RankUp = 6,
        Popup_Text_QuitGame = 7,
        Popup_Text_ConnectionError = 8,
        Popup_Text_AgreeWindow = 9,
        Popup_Text_Credit = 10,
        Popup_Review = 11,
        // The pause of a running stage: resume, restart, back to the title.
        Popup_Pause = 12,
        // The game's own copy of a document (terms of use, privacy policy), scrolled.
        Popup_Text_Document = 13,
        // Progress cannot be saved right now, and why (SaveNotice fills it in).
        Popup_SaveNotice = 14,
        // A stage code that cannot be opened, and why (SharedStage fills it in).
        Popup_StageCode = 15,
    };
    static constexpr int eWindowListIdCount = 16;
    static constexpr float cTOP_WINDOW_ALPHA = 1.0f;
    static constexpr float cPREV_WINDOW_ALPHA = 0.5f;

    // "Popup_Quitgame"; a value without a name gives its number.
    static std::string eWindowListIdName(eWindowListId id);
    // "Window/Popup_Quitgame".
    static std::string TemplatePath(eWindowListId id);

    static eng::Ref<WindowSystem> _Instance;
    static WindowSystem* Instance() { return _Instance.Get(); }

    eng::Ref<eng::Transform> _WindowArea;
    eng::Ref<eng::Canvas> _Canvas;
    eng::Ref<ScreenOutManager> _ScreenOutManager;

    // Asks for a window and returns at once. After the system's first frame the window
    // is already queued when this returns; before it, it is created a frame or more later.
    void WindowShow(eWindowListId id, bool isScreenOut);
    eng::Routine Show(eWindowListId id, bool isScreenOut);
    // Shows the queue to its end; the overlay choice holds for the whole batch.
    eng::Routine WindowListShow(bool isScreenOut);

    // The newest window asked for (the queue's last entry), or null when it is empty.
    WindowBase* GetCurrentTopWindow() const;
    // Opens window `id` and puts `text` into its "Message" text; false (with an error
    // logged) when the window or its text could not be made.
    bool ShowMessage(eWindowListId id, const std::string& text);
    // The window on screen (the queue's first entry), or null when it is empty.
    WindowBase* GetListTopWindow() const;
    const std::vector<eng::Ref<WindowBase>>& CreateStorageWindowList() const {
        return CreateStorageWindowList_;
    }
    bool InitEnd() const { return _InitEnd; }
    // Whether a template for the id has been loaded and kept.
    bool IsTemplateCached(eWindowListId id) const;

    // Plays a state on layer 0 from its start and, when asked, waits until it has played
    // to its end. Ends at once for a missing animator or a state it does not have.
    static eng::Routine AnimationPlay(eng::Ref<eng::Animator> animator, std::string animationName,
                                      bool waitEnd);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    // The copy of the id's template, queued and inactive; null (logged) when the
    // template is missing or carries no window.
    WindowBase* CreateWindow(eWindowListId id);

    std::map<eWindowListId, std::optional<eng::Prefab>> WindowsDic_;
    std::vector<eng::Ref<WindowBase>> CreateStorageWindowList_;
    bool _InitEnd = false;
};

}  // namespace Window
