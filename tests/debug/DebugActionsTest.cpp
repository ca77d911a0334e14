/*
 * Runs the whole game on its title scene and calls the debug actions directly or injects keys and
 * touches. It then steps some frames and checks what the game shows: saved keys, active scene,
 * stage, tile heights, banner, log and menu state. The debug setting is settled before the boot,
 * because the debug control is expected to exist after a boot with the setting on and to be absent
 * after one with it off. Scene changes need a few steps before they can be checked, while key
 * writes are checked right after the call.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "engine/devui/DevOverlay.h"
#include "engine/storage/PlayerPrefs.h"
#include "src/debug/DebugActions.h"
#include "src/debug/DebugSettings.h"
#include "src/debug/DebugSystemControl.h"
#include "src/economy/GameManager.h"
#include "src/services/AdManager.h"
#include "src/shell/ButtonConfig.h"
#include "src/shell/ExistInAllScenes.h"
#include "tests/e2e/TitlePlayKit.h"

namespace {

// The whole game on the title with the debug tools on, stage 3 saved.
class DebugToolsTest : public e2e_test::TitlePlayTest {
protected:
    void SetUp() override {
        TitlePlayTest::SetUp();
        // Has to come before Boot: a game booted with the setting off has no DebugSystemControl
        // for the tests to use.
        DebugSettings::ForceEnable(true);
        Boot(3);
        Step(5);
    }
    void TearDown() override {
        TitlePlayTest::TearDown();
        // The setting is static and outlives the fixture, so without this a later test in the same
        // process would start with the tools forced on.
        DebugSettings::ForceEnable(false);
    }
    static std::string PlayedStage() { return Game()->m_cStageManager->PlayStageName; }
    static eng::GameObject* TitleRoot() { return eng::GameObject::Find(std::string(TitleSceneFlowManager::ObjectName)); }
    // Tests the condition before each step, so nothing runs if it already holds, and once more
    // after the loop, so a change on the very last frame still counts.
    bool StepUntilTrue(const std::function<bool()>& done, int frames) {
        for (int i = 0; i < frames && !done(); ++i) Step();
        return done();
    }
};

// One menu action with its expected outcome; the name becomes the suffix of the generated test's
// name, so it must be unique in the suite.
struct ActionCase {
    const char* name;
    std::function<void()> press;
    // Holds values the action must leave alone as well as those it writes: the Coins row also
    // expects STAGE_NUM to stay at the booted 3.
    std::map<std::string, int> keys;
    bool reloadsTitle;
};

class DebugMenuActionTest : public DebugToolsTest, public ::testing::WithParamInterface<ActionCase> {};

TEST_P(DebugMenuActionTest, WritesItsKeysFlushedAndLandsOnTheRightScene) {
    const ActionCase& c = GetParam();
    // Starting values differ from what the actions write, so an action that does nothing fails:
    // coins go from 40 to 99999999, tickets from 1 to 3.
    eng::PlayerPrefs::SetInt("TOTAL_COIN", 40);
    eng::PlayerPrefs::SetInt("SCRATCH_ITEM", 1);
    eng::PlayerPrefs::SetInt("1", 2);
    eng::PlayerPrefs::SetInt("4", 1);  // a bought skin
    // Leaves the store with no pending changes, so any found after the press come from the action
    // itself.
    eng::PlayerPrefs::Save();
    // Kept only to compare addresses: after a reload this object is gone and must not be
    // dereferenced.
    const eng::GameObject* titleBefore = TitleRoot();
    ASSERT_NE(titleBefore, nullptr);

    c.press();
    EXPECT_FALSE(store->HasUnsavedChanges()) << "the action's keys are flushed";
    // No row expects -7, so a missing key fails even where 0 is expected. DeleteAll must therefore
    // write its defaults back, not just erase the keys.
    for (const auto& [key, value] : c.keys) EXPECT_EQ(eng::PlayerPrefs::GetInt(key, -7), value) << key;

    Step(3);
    EXPECT_EQ(Scene(), eGameScene::TITLE);
    const eng::GameObject* titleAfter = TitleRoot();
    ASSERT_NE(titleAfter, nullptr);
    EXPECT_EQ(titleAfter != titleBefore, c.reloadsTitle);
}

INSTANTIATE_TEST_SUITE_P(
    Actions, DebugMenuActionTest,
    ::testing::Values(
        ActionCase{"JumpToStage", [] { DebugActions::JumpToStage(7); }, {{"STAGE_NUM", 7}, {"STAGE_SHOWNAME", 7}}, true},
        ActionCase{"Coins", [] { DebugActions::SetCoinsToMax(); }, {{"TOTAL_COIN", 99999999}, {"STAGE_NUM", 3}}, false},
        ActionCase{"Tickets", [] { DebugActions::FillTickets(); }, {{"SCRATCH_ITEM", 3}, {"TOTAL_COIN", 40}}, false},
        // As on a first start: defaults back, the bought skin gone, the first one selected.
        ActionCase{"DeleteAll",
                   [] { DebugActions::DeleteAllSavedKeys(); },
                   {{"STAGE_NUM", 1}, {"TOTAL_COIN", 0}, {"SCRATCH_ITEM", 0}, {"1", 2}, {"4", 0}, {"AGREE", 0}},
                   true},
        ActionCase{"Title", [] { DebugActions::GoToTitle(); }, {{"STAGE_NUM", 3}}, true}),
    [](const ::testing::TestParamInfo<ActionCase>& info) { return std::string(info.param.name); });

TEST_F(DebugToolsTest, TheScratchJumpOpensTheLotteryAndTheTitleJumpComesBack) {
    ASSERT_TRUE(DebugActions::GoToScratch());
    Step(3);
    EXPECT_EQ(Scene(), eGameScene::SCRATCH);
    EXPECT_EQ(engine->activeScene().name, "ScratchScene");
    // The title's objects must be gone, not merely covered by the new scene.
    EXPECT_EQ(TitleRoot(), nullptr);
    DebugActions::GoToTitle();
    Step(3);
    EXPECT_EQ(Scene(), eGameScene::TITLE);
    EXPECT_NE(TitleRoot(), nullptr);
}

TEST_F(DebugToolsTest, TheStageJumpIsClampedToTheStageTable) {
    const int count = DebugActions::StageCount();
    // With a single stage both limits would be 1 and the cases below could not tell them apart.
    ASSERT_GE(count, 2);
    // Stages count from 1 and both ends are inclusive: 0 and -4 give 1, count stays, count + 1
    // gives count.
    const std::pair<int, int> cases[] = {{0, 1}, {-4, 1}, {1, 1}, {count, count}, {count + 1, count}, {100000, count}};
    for (const auto& [asked, expected] : cases) EXPECT_EQ(DebugActions::ClampStage(asked), expected) << asked;

    // The jump clamps by itself: the saved number and the stage actually played must both be the
    // last one.
    DebugActions::JumpToStage(count + 5);
    Step(3);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("STAGE_NUM"), count);
    EXPECT_EQ(PlayedStage(), StageManager::StageName(count));
}

TEST_F(DebugToolsTest, AFloorTileMovesAtOnceAndAMissingOneIsRefused) {
    PanelData* tile = Game()->m_cStageManager->GetData(1, 1);
    ASSERT_NE(tile, nullptr);
    const float before = tile->transform()->localPosition().y;
    float height = 0.0f;
    ASSERT_TRUE(DebugActions::RaiseFloorTile(1, 1, DebugActions::FLOOR_STEP, &height));
    EXPECT_FLOAT_EQ(tile->transform()->localPosition().y, before + DebugActions::FLOOR_STEP);
    // Moves are relative to the present height: one step up, then two down, ends one step below
    // the start.
    ASSERT_TRUE(DebugActions::RaiseFloorTile(1, 1, -2 * DebugActions::FLOOR_STEP, &height));
    EXPECT_FLOAT_EQ(height, before - DebugActions::FLOOR_STEP);
    EXPECT_FALSE(DebugActions::RaiseFloorTile(-1, 0, DebugActions::FLOOR_STEP));
    EXPECT_FALSE(DebugActions::RaiseFloorTile(0, 400, DebugActions::FLOOR_STEP));
}

TEST_F(DebugToolsTest, AHiddenBannerStaysHiddenUntilShownAgain) {
    AdManager* manager = AdManager::Instance();
    ASSERT_NE(manager, nullptr);
    // The banner appears only some frames after this signal, hence the wait of up to 600 frames,
    // ten seconds at 60 a second.
    ads->FireSdkInitialized();
    ASSERT_TRUE(StepUntilTrue([&] { return manager->IsEnableBanner(); }, 600)) << "the title shows the banner";
    DebugActions::SetBannerHidden(true);
    EXPECT_FALSE(manager->IsEnableBanner());
    EXPECT_TRUE(DebugActions::BannerHidden());
    manager->EnableBanner();
    EXPECT_FALSE(manager->IsEnableBanner()) << "screens asking for the banner wait while it is hidden";
    // Lifting the hiding brings the banner back at once, with no further EnableBanner call.
    DebugActions::SetBannerHidden(false);
    EXPECT_TRUE(manager->IsEnableBanner());
}

TEST_F(DebugToolsTest, SwitchesReachTheGame) {
    DebugActions::SetForceOffline(true);
    EXPECT_FALSE(GlobalFunctionManager::InternetConditionCheck());
    DebugActions::SetForceOffline(false);
    EXPECT_TRUE(GlobalFunctionManager::InternetConditionCheck());

    DebugSystemControl* control = DebugSystemControl::Instance();
    ASSERT_NE(control, nullptr);
    control->SetLogButtonPresses(true);
    eng::GameObject* optionsObject = eng::GameObject::Find("OptionButton");
    ASSERT_NE(optionsObject, nullptr);
    eng::Button* options = optionsObject->GetComponent<eng::Button>();
    ASSERT_NE(options, nullptr);
    // Invokes the click event directly, so the logging has to hook into the button's event and not
    // into touch handling.
    options->onClick.Invoke();
    EXPECT_TRUE(log.Contains(eng::LogLevel::Info, "ボタン押下"));
    control->SetLogButtonPresses(false);
    // Otherwise the line from the first press would still be found and the check below would fail.
    log.Clear();
    options->onClick.Invoke();
    EXPECT_FALSE(log.Contains(eng::LogLevel::Info, "ボタン押下"));

    ASSERT_TRUE(DebugActions::SwitchCameraToDebugPosition());
    const eng::Vector3 at = TitleSceneFlowManager::Find()->getMainCamera()->transform()->position();
    EXPECT_NEAR(at.y, 125.0f, 1e-3f);
}

TEST_F(DebugToolsTest, TheMenuOpensWithF1OrALongPressOnTheCornerAndTheStageHidesTheTag) {
    DebugSystemControl* control = DebugSystemControl::Instance();
    ASSERT_NE(control, nullptr);
    // The object that lives across scenes must hold this same control, not a second one.
    ASSERT_EQ(ExistInAllScenes::Instance()->_DebugSystemControl.Get(), control);
    EXPECT_FALSE(control->m_bMenuOpen);
    eng::Input::InjectKey(eng::KeyCode::F1);
    Step(2);
    EXPECT_TRUE(control->m_bMenuOpen);
    eng::Input::InjectKey(eng::KeyCode::F1);
    Step(2);
    EXPECT_FALSE(control->m_bMenuOpen);

    const eng::Vector4 corner = DebugSystemControl::CornerRect();
    // A point 10 units inside the rectangle, measured from its left edge and from the edge at y +
    // w.
    const eng::Vector2 inCorner(corner.x + 10, corner.y + corner.w - 10);
    // The finger stays down with no further events, so the menu must open from elapsed time alone,
    // somewhere between 30 and 60 frames.
    eng::Input::InjectTouch(eng::TouchPhase::Began, inCorner);
    Step(30);  // half a second: not yet
    EXPECT_FALSE(control->m_bMenuOpen);
    Step(30);
    EXPECT_TRUE(control->m_bMenuOpen);
    // Releasing must not count as another toggle, which would close the menu again.
    eng::Input::InjectTouch(eng::TouchPhase::Ended, inCorner);
    Step(2);
    EXPECT_TRUE(control->m_bMenuOpen) << "one long press toggles once";

    EXPECT_FALSE(control->m_bButtonTransparent);
    // Starting play leaves the title; the tag turns transparent then, though the control itself
    // lives on.
    PressStart();
    EXPECT_TRUE(control->m_bButtonTransparent);
}

using DebugOffTest = e2e_test::TitlePlayTest;

TEST_F(DebugOffTest, WithoutTheDebugSettingNothingOfTheToolsExists) {
    // Set before Boot, since the boot decides whether the tools are created.
    DebugSettings::ForceEnable(false);
    ASSERT_FALSE(DebugSettings::Current().Enabled) << "the shipped Settings/Debug keeps the tools off";
    Boot(1);
    Step(5);
    EXPECT_EQ(DebugSystemControl::Instance(), nullptr);
    EXPECT_EQ(engine->FindSystem<eng::DevOverlay>(), nullptr);
    EXPECT_FALSE(ExistInAllScenes::Instance()->IsDebugSystemDuringStartUp());
}

}  // namespace
