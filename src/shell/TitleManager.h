#pragma once

#include <string>
#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/core/Core.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class ButtonManager;
class CommonDispUIManager;
class CounterAnimController;
class DispNumberImage;
class GameContentsAnimManager;
class GameSceneManager;
class ScratchItem;
class TitleSceneFlowManager;

// The title screen: coins, stage number and tickets, and the buttons to start a stage,
// open the options and the skin shop. Watches the back key while idle on the title.
class TitleManager : public eng::Component {
public:
    enum class eTitleAnimType { None = -1, FadeIn = 0, FadeOut = 1, ShowWait = 2, HideWait = 3 };
    static std::string eTitleAnimTypeName(eTitleAnimType type);

    eng::Ref<TitleSceneFlowManager> _TitleSceneFlowManager;
    eng::Ref<ButtonManager> _TitleButtonManager;
    eng::Ref<GameContentsAnimManager> _GameContentsAnimManager;
    eng::Ref<CommonDispUIManager> _CommonDispUIManager;
    eng::Ref<CounterAnimController> _CounterAnimController;
    eng::Ref<DispNumberImage> _DispStageNumberImage;
    eng::Ref<ScratchItem> _ScratchItem;
    eng::Ref<GameSceneManager> _GameSceneManager;
    eng::Ref<eng::Animator> _TitleAnim;
    // The skin shop button's picture: the skin in use.
    eng::Ref<eng::Image> _SkinButtonImage;
    // The daily puzzle's button, its caption and the streak line under it.
    eng::Ref<eng::GameObject> _DailyButtonObj;
    eng::Ref<eng::Text> _DailyText;
    eng::Ref<eng::Text> _DailyStreakText;

    CounterAnimController* getCounterAnimController_() const { return _CounterAnimController.Get(); }
    bool GameStartFlag() const { return _GameStartFlag; }
    bool DispGameQuitFlag() const { return _DispGameQuitFlag; }

    void Start() override;
    void Update() override;

    void TitleAnimationPlay(std::string_view animName);
    // The coin counter on the stored total, counting on, white.
    void SetupCoinCounter();
    // The skin button shows the selected skin ("SELECT_SKIN_NUM"); a picture that does
    // not load leaves the one it had.
    void ShowSelectedSkin();
    void OnPushGameStartButton();
    void OnPushOptionButton();
    void OnPushSkinButton();
    // Plays today's daily: the title comes back with the daily's board and starts it.
    void OnPushDailyButton();
    // The daily button's number and the streak line, or no button when today's puzzle
    // could not be made.
    void ShowDaily();
    eng::Routine MainGameStart();
    // The back key asks whether to quit, one question at a time.
    void AndroidBackButtonCheck();

private:
    void LockButtons();

    bool _GameStartFlag = false;
    bool _DispGameQuitFlag = false;
};
