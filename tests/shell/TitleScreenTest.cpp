/*
 * Drives the title scene as a player would, with taps, the back key and stepped frames, and checks
 * the screens, windows, stored settings and web pages that follow. Each test stores its settings
 * first, then creates the persistent objects and loads a scene that fills the fixture's set of
 * interface objects; a reload fills that set anew. Many steps only let time pass, because the
 * intro, button locks and closing animations hold back input. Results are read from the current
 * game scene, the window list, the player settings, the recording application and the log.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/ApplicationBackend.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/RectTransformUtility.h"
#include "src/common/ConstDefine.h"
#include "src/content/TitleScreenBuilder.h"
#include "src/economy/CounterAnimController.h"
#include "src/media/AudioManager.h"
#include "src/media/SoundButton.h"
#include "src/media/VibrationButton.h"
#include "src/media/VibrationManager.h"
#include "src/shell/CommonDispUIManager.h"
#include "src/shell/DispNumberImage.h"
#include "src/shell/GameFlowManager.h"
#include "src/shell/OptionManager.h"
#include "src/shell/TitleManager.h"
#include "src/shell/TitleSceneFlowManager.h"
#include "src/shell/Window/DocumentWindow.h"
#include "src/shell/Window/WindowSystem.h"
#include "tests/shell/AppFixture.h"

namespace {

using eGameScene = GameFlowManager::eGameScene;

// Shared by the title tests and the document tests below. Whatever a test wants the title to find
// at start-up, such as stored values, network state or application backend, has to be set before
// StartTitle.
class TitleScreenTest : public shell_test::AppTest {
protected:
    // The persistent objects, then a title scene with the title and options screens.
    TitleScreenBuilder::Objects StartTitle() {
        // The persistent objects come first, as the start-up hook would create them before any
        // scene.
        CreatePersistentRoot();
        // Runs on every load, not just the first. After a reload the member holds the new objects,
        // while pointers copied from it earlier belong to the old scene.
        engine->RegisterScene("TitleScene", [this] {
            ui = TitleScreenBuilder::Build();
            ++titleLoads;
        });
        engine->LoadScene("TitleScene");
        Step(2);
        return ui;
    }
    static Window::WindowSystem& Windows() { return *Window::WindowSystem::Instance(); }
    // Steps until the newest window waits for its buttons; that window, or null.
    Window::WindowBase* OpenWindow() {
        Window::WindowBase* window = nullptr;
        // Steps at least one frame before looking, and gives up after 120.
        StepUntil([&] {
            window = Windows().GetCurrentTopWindow();
            return window && window->getIsWaiting_();
        });
        // Asked again because the steps may have run out with a window that exists but is still
        // opening; that one counts as none.
        return window && window->getIsWaiting_() ? window : nullptr;
    }
    // Presses the named button of the window that waits for an answer.
    void Answer(const char* button) {
        Window::WindowBase* window = OpenWindow();
        // A failed assertion leaves only this helper, so the calling test goes on and reports its
        // own checks as well.
        ASSERT_NE(window, nullptr);
        Tap(FindButton(window->gameObject(), button));
    }
    static eGameScene Scene() { return GameFlowManager::Instance()->CurrentGameScene(); }
    static std::string StateOf(eng::Animator* animator) {
        return animator->GetCurrentAnimatorStateInfo(0).name;
    }

    TitleScreenBuilder::Objects ui;
    int titleLoads = 0;
};

TEST_F(TitleScreenTest, NumbersShowZeroToNineHundredNinetyNineWithoutLeadingZeros) {
    DispNumberImage* number = nullptr;
    {
        eng::Engine::BuildScope scope;
        eng::GameObject* go = eng::GameObject::Create("Number");
        number = go->AddComponent<DispNumberImage>();
        // Each sprite is named after its digit, which lets the test read the displayed number back
        // as text.
        for (int d = 0; d <= 9; ++d) {
            number->SpriteArray.push_back(std::make_shared<eng::Sprite>());
            number->SpriteArray.back()->name = std::to_string(d);
        }
        for (int p = 0; p < 3; ++p)
            number->DispNumObjList.emplace_back(
                eng::GameObject::Create("D", go->transform())->AddComponent<eng::Image>());
    }
    ASSERT_EQ(number->Digit, 3);
    // What the player reads: the shown digits, highest first.
    auto shown = [number] {
        // Position 0 holds the units, so the walk goes from the highest position down. Hidden
        // positions are skipped, and a shown one without a sprite reads as "?".
        std::string text;
        for (int p = number->Digit - 1; p >= 0; --p) {
            eng::Image* image = number->DispNumObjList[static_cast<size_t>(p)].Get();
            if (image->gameObject()->activeSelf()) text += image->sprite() ? image->sprite()->name : "?";
        }
        return text;
    };
    // Values are held to 0 to 999: -5 shows "0" and 1234 shows "999". The closing 5 comes after a
    // three-digit number to prove that the upper digits are hidden again.
    const std::pair<int, const char*> cases[] = {{0, "0"},     {-5, "0"},    {7, "7"},      {42, "42"},
                                                 {100, "100"}, {999, "999"}, {1234, "999"}, {5, "5"}};
    for (const auto& [count, text] : cases) {
        number->DispCountDown(count);
        EXPECT_EQ(shown(), text) << count;
    }
}

TEST_F(TitleScreenTest, TheTitleShowsTheStoredCoinsStageAndTickets) {
    // Stored before the title is built, since the screen takes its numbers from the settings as it
    // starts.
    eng::PlayerPrefs::SetInt("TOTAL_COIN", 1234);
    eng::PlayerPrefs::SetInt("STAGE_SHOWNAME", 42);
    eng::PlayerPrefs::SetInt("SCRATCH_ITEM", 2);
    StartTitle();
    EXPECT_EQ(Scene(), eGameScene::TITLE);
    CounterAnimController* counter = ui.title->getCounterAnimController_();
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->CurrentParam(), 1234);
    Step(2);  // the label is written at the physics steps
    EXPECT_EQ(counter->m_cText->text(), "1234");
    EXPECT_EQ(StateOf(ui.title->_TitleAnim.Get()), "FadeIn");
    DispNumberImage* stage = ui.title->_DispStageNumberImage.Get();
    // Stage 42 fills two of three positions: the hundreds are hidden, the tens use sprite 4 and
    // the units sprite 2.
    EXPECT_FALSE(stage->DispNumObjList[2]->gameObject()->activeSelf());
    EXPECT_TRUE(stage->DispNumObjList[1]->gameObject()->activeSelf());
    EXPECT_EQ(stage->DispNumObjList[0]->sprite(), stage->SpriteArray[2]);
    EXPECT_EQ(stage->DispNumObjList[1]->sprite(), stage->SpriteArray[4]);
}

TEST_F(TitleScreenTest, ScreensSwitchOnlyForScenesTheTitleSceneHosts) {
    StartTitle();
    // The scene value changes even when no screen belongs to it, but then the screen on show stays
    // where it is.
    ui.flow->OnPushDispScreen(eGameScene::NONE);
    EXPECT_EQ(Scene(), eGameScene::NONE);
    EXPECT_TRUE(ui.titleScreen->activeSelf());
    EXPECT_FALSE(ui.optionScreen->activeSelf());

    // The options are set up (back button, menu, opening animation) as they appear.
    Step(60);  // past the intro, which holds the buttons
    ui.flow->OnPushDispScreen(eGameScene::TITLE);
    Tap(ui.optionButton);
    EXPECT_EQ(Scene(), eGameScene::OPTION);
    EXPECT_FALSE(ui.titleScreen->activeSelf());
    EXPECT_TRUE(ui.optionScreen->activeSelf());
    EXPECT_TRUE(ui.common->_BackButtonParent->activeSelf());
    EXPECT_TRUE(ui.option->_Option_Menu_BG->activeSelf());
    EXPECT_EQ(StateOf(ui.option->_Animator.Get()), "In_Animation");

    // The back button appeared under the lock the options button took: not yet.
    Step(20);
    // A tap during the lock is lost, not queued: the scene is still the options afterwards, and a
    // second tap is needed once the lock has ended.
    Tap(ui.backButton);
    EXPECT_EQ(Scene(), eGameScene::OPTION);
    // Back: the scene is the title at once, the screen after the closing animation.
    Step(15);
    Tap(ui.backButton);
    EXPECT_EQ(Scene(), eGameScene::TITLE);
    EXPECT_FALSE(ui.common->_BackButtonParent->activeSelf());
    EXPECT_TRUE(ui.optionScreen->activeSelf());
    // The closing animation must end within 60 frames. Until then the options remain visible
    // although the scene already says title.
    EXPECT_GT(StepUntil([this] { return ui.titleScreen->activeSelf(); }, 60), 0);
    EXPECT_FALSE(ui.optionScreen->activeSelf());
    EXPECT_FALSE(ui.option->_Option_B_BG->activeSelf());
    // The lock the options button took has ended meanwhile.
    Step(30);
    EXPECT_TRUE(ui.startButton->interactable());
    EXPECT_TRUE(ui.optionButton->interactable());
}

TEST_F(TitleScreenTest, TheSkinButtonShowsOnlyWhenTheSceneHasTheSkinScreen) {
    StartTitle();
    TitleScreenBuilder::HideButtonsWithoutScreens(ui);
    EXPECT_FALSE(ui.skinButton->gameObject()->activeSelf());

    // Shown again by hand, so the second call is only asked to leave the button alone now that a
    // screen for SKIN_CHANGE is listed.
    ui.skinButton->gameObject()->SetActive(true);
    eng::GameObject* shop = eng::GameObject::Create("SkinScreen");
    ui.flow->_ScreenInfoList.push_back({shop, eGameScene::SKIN_CHANGE});
    TitleScreenBuilder::HideButtonsWithoutScreens(ui);
    EXPECT_TRUE(ui.skinButton->gameObject()->activeSelf());
}

TEST_F(TitleScreenTest, UnexpectedStoredSwitchTextsNeitherCrashNorStick) {
    eng::PlayerPrefs::SetString("Sound_State_Data", "maybe");
    eng::PlayerPrefs::SetString("Vibration_State", "maybe");
    StartTitle();
    ui.flow->OnPushDispScreen(eGameScene::OPTION);
    Step(20);
    auto* sound = ui.soundButton->GetComponent<SoundButton>();
    auto* vibration = ui.vibrationButton->GetComponent<VibrationButton>();
    // The audio manager reads "maybe" as neither on nor off: the switch shows off, and
    // the vibration switch keeps its resting look without storing anything.
    EXPECT_FALSE(AudioManager::Instance()->getSoundState_());
    EXPECT_FALSE(sound->_OnButtonObj->activeSelf());
    EXPECT_TRUE(sound->_OffButtonObj->activeSelf());
    EXPECT_TRUE(vibration->_OnButtonObj->activeSelf());
    EXPECT_EQ(eng::PlayerPrefs::GetString("Vibration_State", ""), "maybe");

    // One press each settles them on a real value that is stored.
    Tap(ui.soundButton);
    EXPECT_TRUE(AudioManager::Instance()->getSoundState_());
    EXPECT_TRUE(sound->_OnButtonObj->activeSelf());
    EXPECT_EQ(eng::PlayerPrefs::GetString("Sound_State_Data", ""), "true");
    Tap(ui.vibrationButton);
    // Each press reverses what the switch was showing: sound looked off and goes on, vibration
    // looked on and goes off.
    EXPECT_FALSE(VibrationManager::Instance()->getVibrationFlag_());
    EXPECT_TRUE(vibration->_OffButtonObj->activeSelf());
    EXPECT_EQ(eng::PlayerPrefs::GetString("Vibration_State", ""), "false");
}

TEST_F(TitleScreenTest, SwitchesPersistAcrossAReloadOfTheTitle) {
    StartTitle();
    ui.flow->OnPushDispScreen(eGameScene::OPTION);
    Step(20);
    Tap(ui.soundButton);
    Tap(ui.vibrationButton);
    EXPECT_EQ(eng::PlayerPrefs::GetString("Sound_State_Data", ""), "false");
    EXPECT_EQ(eng::PlayerPrefs::GetString("Vibration_State", ""), "false");
    // The settings are the only thing that can carry the switches into the rebuilt buttons; the
    // persistent managers live on beside them.
    engine->LoadScene("TitleScene");
    Step(2);
    ui.flow->OnPushDispScreen(eGameScene::OPTION);
    Step();
    EXPECT_TRUE(ui.soundButton->GetComponent<SoundButton>()->_OffButtonObj->activeSelf());
    EXPECT_TRUE(ui.vibrationButton->GetComponent<VibrationButton>()->_OffButtonObj->activeSelf());
    // Off, the whole button looks off: a grey face as large as the button covers it.
    for (eng::Button* button : {ui.soundButton, ui.vibrationButton}) {
        // A button carries one of the two switch components; the one that is found supplies the
        // object shown when off.
        eng::GameObject* off = button->GetComponent<SoundButton>()
                                   ? button->GetComponent<SoundButton>()->_OffButtonObj.Get()
                                   : button->GetComponent<VibrationButton>()->_OffButtonObj.Get();
        auto* face = off->GetComponent<eng::Image>();
        ASSERT_NE(face, nullptr);
        ASSERT_NE(face->sprite(), nullptr);
        EXPECT_NE(face->sprite()->name.find("grey"), std::string::npos) << face->sprite()->name;
        const eng::Rect faceRect = face->rectTransform()->rect();
        const eng::Rect buttonRect = button->GetComponent<eng::RectTransform>()->rect();
        EXPECT_FLOAT_EQ(faceRect.width, buttonRect.width);
        EXPECT_FLOAT_EQ(faceRect.height, buttonRect.height);
    }
}

TEST_F(TitleScreenTest, PolicyButtonsOpenOnlyConfiguredWebPages) {
    StartTitle();
    ui.flow->OnPushDispScreen(eGameScene::OPTION);
    Step(20);
    Tap(ui.termsButton);  // no address configured: the bundled text instead
    EXPECT_TRUE(app->OpenedUrls().empty());
    Window::WindowBase* window = OpenWindow();
    ASSERT_NE(window, nullptr);
    Tap(FindButton(window->gameObject(), "OKButton"));
    // The window has to be closed completely before the next button can be tapped.
    Step(60);
    Tap(ui.privacyButton);
    ASSERT_EQ(app->OpenedUrls().size(), 1u);
    EXPECT_NE(app->OpenedUrls()[0].find("/terms/policy.html"), std::string::npos);
}

TEST_F(TitleScreenTest, TheIntroPlaysOnlyOnTheFirstTitleOfARun) {
    StartTitle();
    auto* contents = ui.title->_GameContentsAnimManager->GameContentsAnimator.Get();
    EXPECT_EQ(StateOf(contents), "TitleIn");
    engine->LoadScene("TitleScene");
    Step(2);
    // Fetched again, because the first animator went away with the old scene. "TitleAlphaOne" is
    // the state without the intro.
    contents = ui.title->_GameContentsAnimManager->GameContentsAnimator.Get();
    EXPECT_EQ(StateOf(contents), "TitleAlphaOne");
}

TEST_F(TitleScreenTest, TwoQuickStartPressesStartOneGame) {
    StartTitle();
    Step(60);
    // Pressed directly and twice within one frame. Tap would step frames in between and so would
    // not test two presses that arrive together.
    ui.startButton->Press();
    ui.startButton->Press();
    Step();
    EXPECT_TRUE(ui.title->GameStartFlag());
    EXPECT_EQ(Scene(), eGameScene::MAIN_GAME);
    EXPECT_FALSE(ui.titleScreen->activeSelf());
    EXPECT_TRUE(log.Contains(eng::LogLevel::Info, "Wifiまたはケーブル経由で到達可能"));
    // This scene has no main game; its absence is reported once, by the one start.
    int starts = 0;
    // Each start logs the missing main game once, so counting that line counts the starts.
    for (const eng::LogEntry& entry : log.Entries()) {
        if (entry.text.find("GameSceneManagerがありません") != std::string::npos) ++starts;
    }
    EXPECT_EQ(starts, 1);
}

TEST_F(TitleScreenTest, OfflineStartShowsTheConnectionErrorWhoseOkReloadsTheTitle) {
    StartTitle();
    Step(60);
    // Goes offline only after the title is up; the start button checks the connection at the
    // moment it is pressed.
    reachability = eng::NetworkReachability::Status::NotReachable;
    Tap(ui.startButton);
    EXPECT_FALSE(ui.title->GameStartFlag());
    EXPECT_EQ(Scene(), eGameScene::TITLE);
    Window::WindowBase* window = OpenWindow();
    ASSERT_NE(window, nullptr);
    // Compares only the beginning of the name, so a suffix added to the window's name does no
    // harm.
    EXPECT_EQ(window->gameObject()->name().rfind("Popup_ConnectionError", 0), 0u)
        << window->gameObject()->name();
    EXPECT_EQ(titleLoads, 1);
    Tap(FindButton(window->gameObject(), "OKButton"));
    // The reload comes some frames after the tap. The count tells that the scene was built a
    // second time, and from then on ui refers to the new objects.
    EXPECT_GT(StepUntil([this] { return titleLoads == 2; }), 0);

    reachability = eng::NetworkReachability::Status::ReachableViaCarrierDataNetwork;
    Step(60);
    Tap(ui.startButton);
    EXPECT_TRUE(ui.title->GameStartFlag());
    EXPECT_EQ(Scene(), eGameScene::MAIN_GAME);
}

TEST_F(TitleScreenTest, TheBackKeyAsksToQuitOnceAtATime) {
    // The two key presses are a frame apart, so the second one arrives while the first question is
    // already in the list and must not add another.
    StartTitle();
    Step(60);
    eng::Input::InjectKey(eng::KeyCode::Escape);
    Step();
    eng::Input::InjectKey(eng::KeyCode::Escape);
    Step();
    EXPECT_EQ(Windows().CreateStorageWindowList().size(), 1u);
    Answer("NoButton");
    EXPECT_FALSE(ui.title->DispGameQuitFlag());
    // The answer clears the quit flag at once, but the window needs more frames to leave the list.
    // Waiting for that makes the third key press open a new question and not meet the old one.
    StepUntil([this] { return Windows().CreateStorageWindowList().empty(); });
    EXPECT_EQ(app->QuitRequests(), 0);

    eng::Input::InjectKey(eng::KeyCode::Escape);
    Step();
    Answer("YesButton");
    EXPECT_EQ(app->QuitRequests(), 1);
}

// Every way back from a stage's results reloads the title scene: it is the title again,
// and the back key asks to quit.
TEST_F(TitleScreenTest, AReloadedTitleSceneIsTheTitleAndHearsTheBackKey) {
    StartTitle();
    for (const eGameScene from : {eGameScene::RESULT, eGameScene::MAIN_GAME, eGameScene::SCRATCH}) {
        SCOPED_TRACE(static_cast<int>(from));
        // Puts the persistent flow manager into the scene the player would be coming from. It
        // survives the load, so the title has to reset this value itself.
        GameFlowManager::Instance()->CurrentGameScene(from);
        engine->LoadScene("TitleScene");
        Step(2);
        EXPECT_EQ(Scene(), eGameScene::TITLE);
        // Lets the title settle before the key is pressed, as in the other back-key tests.
        Step(60);
        eng::Input::InjectKey(eng::KeyCode::Escape);
        Step();
        EXPECT_EQ(Windows().CreateStorageWindowList().size(), 1u);
        Answer("NoButton");
        StepUntil([this] { return Windows().CreateStorageWindowList().empty(); });
    }
}

// Tried once from the options and once after the scene has become the main game, with two frames
// each time for a window to appear.
TEST_F(TitleScreenTest, TheBackKeyIsIgnoredAwayFromTheTitle) {
    StartTitle();
    Step(60);
    Tap(ui.optionButton);
    eng::Input::InjectKey(eng::KeyCode::Escape);
    Step(2);
    EXPECT_TRUE(Windows().CreateStorageWindowList().empty());
    ui.flow->OnPushDispScreen(eGameScene::MAIN_GAME);
    eng::Input::InjectKey(eng::KeyCode::Escape);
    Step(2);
    EXPECT_TRUE(Windows().CreateStorageWindowList().empty());
}

TEST_F(TitleScreenTest, ClosingTheCreditsComesBackToTheOptions) {
    StartTitle();
    Step(60);
    Tap(ui.optionButton);
    Step(30);
    Tap(ui.creditButton);
    // The menu makes way for the credits and has to return when they close; the checks after the
    // OK button look at both menu parts and at the scene.
    EXPECT_FALSE(ui.option->_Option_Menu_BG->activeSelf());
    EXPECT_TRUE(Windows().GetCurrentTopWindow() != nullptr);
    Window::WindowBase* window = OpenWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Info, "クレジットウィンドウ待機: true"));
    Tap(FindButton(window->gameObject(), "OKButton"));
    Step(60);
    EXPECT_EQ(Scene(), eGameScene::OPTION);
    EXPECT_TRUE(ui.option->_Option_B_BG->activeSelf());
    EXPECT_TRUE(ui.option->_Option_Menu_BG->activeSelf());
    EXPECT_TRUE(ui.optionScreen->activeSelf());
    EXPECT_FALSE(ui.titleScreen->activeSelf());
    EXPECT_TRUE(Windows().CreateStorageWindowList().empty());
    // And the options' own back button still leads to the title.
    ui.option->OnPushBackButton();
    EXPECT_GT(StepUntil([this] { return ui.titleScreen->activeSelf(); }, 60), 0);
}

// Nothing may show before the SDK reports ready. One frame later the waiting routine notices, and
// the banner follows in the frame after that.
TEST_F(TitleScreenTest, TheBannerShowsOneFrameAfterTheAdsAreReadyAndGoesAtTheStart) {
    StartTitle();
    Step(30);
    EXPECT_EQ(ads->CountCalls("ShowAdView Banner"), 0);
    ASSERT_TRUE(ads->FireSdkInitialized());
    Step();  // the routine sees the ads ready
    EXPECT_EQ(ads->CountCalls("ShowAdView Banner"), 0);
    Step();
    EXPECT_EQ(ads->CountCalls("ShowAdView Banner"), 1);
    // Together with the frames stepped before, this gets past the intro, which would otherwise
    // swallow the tap on the start button.
    Step(30);
    Tap(ui.startButton);
    EXPECT_EQ(ads->CountCalls("HideAdView Banner"), 1);
}

TEST_F(TitleScreenTest, ResultsShopAndScratchAreHandedToTheirOwners) {
    StartTitle();
    // The two functions stand in for the results and shop owners and write down the order in which
    // they are called.
    std::string calls;
    ui.flow->_ResultStartFunc = [&calls] { calls += "result;"; };
    ui.flow->_SkinSelectSetupFunc = [&calls] { calls += "shop;"; };
    bool scratchBuilt = false;
    // An empty scene that only notes its loading. Scratch is the one case here that leaves the
    // title scene for another; the rest switch within it.
    engine->RegisterScene("ScratchScene", [&scratchBuilt] { scratchBuilt = true; });

    ui.flow->OnPushDispScreen(eGameScene::RESULT);
    EXPECT_EQ(calls, "result;");
    EXPECT_FALSE(ui.titleScreen->activeSelf()) << "no results screen here, so none is shown";
    ui.flow->OnPushDispScreen(eGameScene::SKIN_CHANGE);
    EXPECT_EQ(calls, "result;shop;");
    ui.flow->OnPushDispScreen(eGameScene::TITLE);
    EXPECT_TRUE(ui.titleScreen->activeSelf());
    ui.flow->OnPushDispScreen(eGameScene::SCRATCH);
    Step();
    EXPECT_TRUE(scratchBuilt);
    EXPECT_EQ(Scene(), eGameScene::SCRATCH);
}

}  // namespace

namespace {

// A system that cannot open any address.
class NoBrowser final : public eng::ApplicationBackend {
public:
    bool OpenURL(const std::string& url) override {
        // Keeps the address although opening fails, so a test can still count the attempts.
        asked.push_back(url);
        return false;
    }
    void Quit() override {}
    std::vector<std::string> asked;
};

// One row for each way the text or the page can be reached. The two text parts are searched for
// inside the window, so they need not be complete.
struct DocumentCase {
    const char* name;
    bool terms;  // the terms of use (their address is empty) or the privacy policy
    bool online;
    bool browserWorks;
    bool windowShown;
    const char* note;  // part of the window's note
    const char* body;  // part of the bundled text
};

// Takes over the title fixture whole and adds only the table row, so StartTitle and OpenWindow
// work as above.
class DocumentTest : public TitleScreenTest, public ::testing::WithParamInterface<DocumentCase> {};

// A piece's box on the screen: lower-left and upper-right corners in pixels.
std::pair<eng::Vector2, eng::Vector2> ScreenBox(const eng::GameObject& object) {
    const auto* rect = object.GetComponent<eng::RectTransform>();
    // Starts inside out, with the low corner huge and the high corner hugely negative, so the
    // first corner sets both and the others only widen the box.
    eng::Vector2 lo(1e30f), hi(-1e30f);
    for (const eng::Vector3& corner : rect->GetWorldCorners()) {
        // Converted through the camera that serves the element's canvas, so boxes from different
        // canvases can be compared in the same screen pixels.
        const eng::Vector2 p = eng::RectTransformUtility::WorldToScreenPoint(
            eng::RectTransformUtility::EventCameraFor(*rect), corner);
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return {lo, hi};
}

TEST_P(DocumentTest, TheBundledTextIsShownWhenThePageCannotBe) {
    const DocumentCase& c = GetParam();
    auto noBrowser = std::make_shared<NoBrowser>();
    // Replaced before the title starts; the fixture's tear-down puts the earlier backend back,
    // whichever one is set here.
    if (!c.browserWorks) eng::Application::SetBackend(noBrowser);
    if (!c.online) reachability = eng::NetworkReachability::Status::NotReachable;
    StartTitle();
    Step(60);
    Tap(ui.optionButton);
    Step(30);
    Tap(c.terms ? ui.termsButton : ui.privacyButton);

    // Only the backend in use has a record, so the count is read from that one.
    const size_t opened = c.browserWorks ? app->OpenedUrls().size() : noBrowser->asked.size();
    if (!c.windowShown) {
        EXPECT_EQ(opened, 1u);
        EXPECT_EQ(app->OpenedUrls().back(), ConstDefine::PrivacyPolicyUrl());
        // Half a second of waiting shows that no window turns up late, after the page was opened.
        Step(30);
        EXPECT_TRUE(Windows().CreateStorageWindowList().empty());
        return;
    }
    Window::WindowBase* window = OpenWindow();
    ASSERT_NE(window, nullptr);
    auto* document = window->GetComponent<DocumentWindow>();
    ASSERT_NE(document, nullptr);
    EXPECT_NE(document->_NoteText->text().find(c.note), std::string::npos) << document->_NoteText->text();
    EXPECT_NE(document->_BodyText->text().find(c.body), std::string::npos);
    EXPECT_EQ(document->_TitleText->text(), c.terms ? "Terms of Use" : "Privacy Policy");
    // The back button stays clear of the window and its ribbon, and the scrolled text
    // keeps below the note.
    const auto back = ScreenBox(*ui.backButton->gameObject());
    for (const char* piece : {"Frame", "Header"}) {
        const auto box = ScreenBox(*window->transform()->FindDeep(piece)->gameObject());
        // With y growing upwards, the piece is clear if its top is at or below the button's lower
        // edge, or if it begins to the right of the button. One of the two is enough.
        EXPECT_TRUE(box.second.y <= back.first.y || box.first.x >= back.second.x) << piece;
    }
    // The top of the view must not rise above the lower edge of the note, or scrolled lines would
    // run across it.
    EXPECT_LE(ScreenBox(*window->transform()->FindDeep("Viewport")->gameObject()).second.y,
              ScreenBox(*document->_NoteText->gameObject()).first.y);
    // The window stands in for the options menu, which would show round its edges.
    EXPECT_FALSE(ui.option->_Option_Menu_BG->activeSelf());
    // The text is longer than its view: it scrolls, and starts at the top.
    const eng::RectTransform* content = document->_Scroll->content();
    EXPECT_GT(content->sizeDelta().y, document->_Scroll->viewport()->rect().height);
    // A scroll position of 1 is the top and 0 the bottom.
    EXPECT_NEAR(document->_Scroll->verticalNormalizedPosition(), 1.0f, 1e-3f);
    Tap(FindButton(window->gameObject(), "OKButton"));
    Step(60);
    EXPECT_TRUE(Windows().CreateStorageWindowList().empty());
    EXPECT_EQ(Scene(), eGameScene::OPTION);
    EXPECT_TRUE(ui.option->_Option_Menu_BG->activeSelf());
}

// The first field becomes the test's name, so it has to be unique and without spaces.
// PrivacyOnline leaves both text parts empty, as that case returns before any window is read.
INSTANTIATE_TEST_SUITE_P(
    Cases, DocumentTest,
    ::testing::Values(
        DocumentCase{"TermsWithoutAnAddress", true, true, true, true, "comes with the game", "TERMS OF USE"},
        DocumentCase{"PrivacyOnline", false, true, true, false, "", ""},
        DocumentCase{"PrivacyOffline", false, false, true, true, "offline", "PRIVACY POLICY"},
        DocumentCase{"PrivacyPageFails", false, true, false, true, "could not be opened", "PRIVACY POLICY"}),
    [](const ::testing::TestParamInfo<DocumentCase>& info) { return std::string(info.param.name); });

}  // namespace
