/*
 * Buys a skin with 60 coins and follows it through each place that must show it: the shop panels,
 * the reward window, the board's trains, the title's button, a second visit and a reloaded scene.
 * The skin won is not fixed in advance, so the test finds it by panel status after the purchase
 * and measures the later checks against that number. The helpers send touches to the centre of an
 * element and step the engine until the shop's touch blocker is off, which has to happen before
 * the panels are read or used.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "src/economy/PriceData.h"
#include "src/economy/SkinPanel.h"
#include "src/economy/SkinSelectManager.h"
#include "src/shell/Window/SkinGetWindowBase.h"
#include "src/shell/Window/WindowSystem.h"
#include "src/trains/RunTrainData.h"
#include "src/trains/TrainClass.h"
#include "src/trains/TrainManager.h"
#include "tests/e2e/TitlePlayKit.h"

namespace {

using STATUS = SkinPanel::STATUS;

class SkinShopFlowTest : public e2e_test::TitlePlayTest {
protected:
    // Asked of the flow manager on every call, so no shop pointer is kept across the scene reload.
    static SkinSelectManager* Shop() { return TitleSceneFlowManager::Find()->getSkinSelectManager(); }
    // The shop screen's element of that name (the title has a back button of its own).
    static eng::GameObject* ShopElement(const std::string& name) {
        // The first skin screen entry with a parent decides the answer, even when the name is not
        // under it; the result is then null, which Tap reports.
        for (const ScreenInfo& info : TitleSceneFlowManager::Find()->ScreenInfoList()) {
            if (info._ScreenType != eGameScene::SKIN_CHANGE || !info._ScreenParent) continue;
            eng::Transform* found = info._ScreenParent->transform()->FindDeep(name);
            return found ? found->gameObject() : nullptr;
        }
        return nullptr;
    }
    void Tap(eng::GameObject* element) {
        ASSERT_NE(element, nullptr);
        // The element needs a RectTransform, as its centre is where the touch both begins and
        // ends.
        const eng::Vector2 at =
            eng::RectTransformUtility::GetScreenCenter(*element->GetComponent<eng::RectTransform>());
        TouchScreen(eng::TouchPhase::Began, at);
        TouchScreen(eng::TouchPhase::Ended, at);
    }
    bool Blocked() { return Shop()->AllTouchBlockObj->activeSelf(); }
    // Shared pointers compare by address, so the sprite checks rely on the library returning the
    // same object for the same path.
    static std::shared_ptr<eng::Sprite> Picture(int skin) {
        return eng::SpriteLibrary::Load(SkinSelectManager::SkinPicturePath(skin));
    }
    void WaitUnblocked() {
        // An unblocked shop costs no step; after 400 steps the assertion reports the timeout.
        for (int i = 0; i < 400 && Blocked(); ++i) Step();
        ASSERT_FALSE(Blocked());
    }
    // Works from the title only, where the skin button is. The scene must have changed as soon as
    // the tap is done; only the blocker is waited for.
    void OpenShop() {
        Tap(eng::GameObject::Find("SkinButton"));
        ASSERT_EQ(Scene(), eGameScene::SKIN_CHANGE);
        WaitUnblocked();
    }
    static std::string ModelName(int skin) {
        char name[32];
        // The number is padded to three digits: skin 7 gives "train_kisya_007", 15 characters and
        // the terminator, well within the buffer.
        std::snprintf(name, sizeof name, "train_kisya_%03d", skin);
        return name;
    }
    // The skins whose lead models the first train of the board carries (one, normally).
    static std::vector<int> BoardLeadSkins() {
        // Returning a list instead of one number exposes an old model left beside the new one: {1,
        // 7} would fail where {7} is expected. No manager, set or lead car gives an empty list,
        // but an existing manager must hold at least one train.
        std::vector<int> skins;
        TrainManager* trains = Game()->_TrainManager.Get();
        RunTrainData* set = trains ? trains->_proRunTrainArray()[0].Get() : nullptr;
        TrainClass* lead =
            set && !set->_AllTrainClassArray.empty() ? set->_AllTrainClassArray[0].Get() : nullptr;
        for (int skin = 1; lead && skin <= 15; ++skin) {
            if (lead->transform()->FindDeep(ModelName(skin))) skins.push_back(skin);
        }
        return skins;
    }
};

TEST_F(SkinShopFlowTest, ABoughtSkinIsSelectedGoesOnTheBoardAndOnTheTitlesSkinButton) {
    eng::PlayerPrefs::SetInt("TOTAL_COIN", 60);
    Boot(1);
    Step(60);
    ASSERT_TRUE(eng::GameObject::Find("SkinButton")->activeInHierarchy());
    ASSERT_EQ(BoardLeadSkins(), std::vector<int>{1});
    // This pointer is used again after the return to the title, to show that the same button
    // changes its picture. After the reload below the button is looked up anew.
    const eng::Image* skinButton = eng::GameObject::Find("SkinButton")
                                       ->transform()
                                       ->Find("Icon")
                                       ->gameObject()
                                       ->GetComponent<eng::Image>();
    ASSERT_NE(skinButton->sprite(), nullptr);
    EXPECT_EQ(skinButton->sprite(), Picture(1));
    OpenShop();
    // Copied before the purchase, because CurrentPrice() is asked again later for the next skin.
    const int price = *Shop()->CurrentPrice();
    // Fifteen skins less the one owned from the start leave 14 to win; the purchase brings that to
    // 13.
    EXPECT_EQ(Shop()->GetSkinIndexList.size(), 14u);

    Tap(ShopElement("GetSkinButton"));
    WaitUnblocked();
    EXPECT_EQ(eng::PlayerPrefs::GetInt("TOTAL_COIN"), 60 - price);
    ASSERT_EQ(Shop()->GetSkinIndexList.size(), 13u);
    int won = 0;
    // Starts at 2 because skin 1 is owned already. Its panel must fall back from Select to Open,
    // as checked below.
    for (int i = 2; i <= 15; ++i) {
        if (Shop()->Panel(i)->PanelStatus == STATUS::Select) won = i;
    }
    ASSERT_NE(won, 0) << "the skin just bought is selected";
    EXPECT_EQ(Shop()->Panel(1)->PanelStatus, STATUS::Open);
    EXPECT_EQ(Shop()->SkinSelectNum, won);
    EXPECT_EQ(Shop()->SelectSkinImage->sprite(), Shop()->Panel(won)->_SkinImage()->sprite());
    Window::WindowSystem* windows = Window::WindowSystem::Instance();
    Window::WindowBase* reward = windows->GetListTopWindow();
    ASSERT_NE(reward, nullptr);
    ASSERT_NE(reward->GetComponent<SkinGetWindowBase>(), nullptr);
    EXPECT_EQ(reward->GetComponent<SkinGetWindowBase>()->_SkinImage()->sprite(),
              Shop()->Panel(won)->_SkinImage()->sprite());
    // The window gets up to 120 steps to report that it is waiting before OK is tapped.
    for (int i = 0; i < 120 && !reward->getIsWaiting_(); ++i) Step();
    Tap(reward->transform()->FindDeep("OKButton")->gameObject());
    Step(40);
    EXPECT_EQ(windows->GetListTopWindow(), nullptr);

    // The new skin is on the board's trains without a further tap.
    EXPECT_EQ(BoardLeadSkins(), std::vector<int>{won});
    // The lead object's name is checked too, so for skin 7 it must be "Lead_train_kisya_007".
    EXPECT_EQ(Game()->_TrainManager->_proRunTrainArray()[0]->_AllTrainClassArray[0]->gameObject()->name(),
              "Lead_" + ModelName(won));

    Tap(ShopElement("BackButton"));
    ASSERT_TRUE(StepUntil(eGameScene::TITLE, 120));
    Step(30);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("SELECT_SKIN_NUM"), won);
    EXPECT_EQ(BoardLeadSkins(), std::vector<int>{won});
    // Leaving the shop empties the panel array, so panels must be fetched again on the next visit.
    EXPECT_EQ(Shop()->_SkinPanelArray.size(), 0u);
    EXPECT_EQ(skinButton->sprite(), Picture(won)) << "the title shows it";

    Step(30);
    OpenShop();
    // The panels of this second visit must again show the purchase: the won skin selected, skin 1
    // open and still 13 left to win.
    EXPECT_EQ(Shop()->Panel(won)->PanelStatus, STATUS::Select);
    EXPECT_EQ(Shop()->Panel(1)->PanelStatus, STATUS::Open);
    EXPECT_EQ(Shop()->GetSkinIndexList.size(), 13u);
    EXPECT_EQ(Shop()->PriceNum, *Shop()->CurrentPrice());
    EXPECT_EQ(Shop()->SelectSkinImage->sprite(), Shop()->Panel(won)->_SkinImage()->sprite());

    // The next stage, on a fresh title scene, sets off with the skin too.
    engine->LoadScene("TitleScene");
    Step(5);
    EXPECT_EQ(BoardLeadSkins(), std::vector<int>{won});
    const eng::Image* freshButton = eng::GameObject::Find("SkinButton")
                                        ->transform()
                                        ->Find("Icon")
                                        ->gameObject()
                                        ->GetComponent<eng::Image>();
    EXPECT_EQ(freshButton->sprite(), Picture(won));
}

}  // namespace
