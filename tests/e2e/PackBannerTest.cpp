#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"
#include "src/board/StagePackData.h"
#include "src/presentation/GameUIControl.h"
#include "src/presentation/StagePackBanner.h"
#include "tests/e2e/TitlePlayKit.h"

namespace {

using e2e_test::TitlePlayTest;

class PackBannerTest : public TitlePlayTest {
protected:
    static StagePackBanner* Banner() { return Game()->_GameUIControl->_PackBanner.Get(); }
    static bool OnScreen(const eng::GameObject* object) { return object && object->activeInHierarchy(); }
    static const eng::GameObject* Plate() { return eng::GameObject::Find("StageNumber"); }
};

// The first stage of a pack opens with its banner in the stage plate's place; it goes
// once the last line is drawn, and the plate comes back.
TEST_F(PackBannerTest, APacksFirstStageShowsItsBannerWhileDrawing) {
    Boot(21);
    PressStart();
    StagePackBanner* banner = Banner();
    ASSERT_NE(banner, nullptr);
    ASSERT_TRUE(banner->IsShown());
    EXPECT_TRUE(OnScreen(banner->_BannerObj.Get()));
    const StagePackData::Param* pack = StagePackData::Shipped()->Find(21);
    ASSERT_NE(pack, nullptr);
    EXPECT_EQ(banner->_TitleText->text(), pack->Title);
    EXPECT_EQ(banner->_SubtitleText->text(), pack->Subtitle);
    EXPECT_FALSE(OnScreen(banner->_PlateObj.Get())) << "the banner stands in for the stage plate";

    // It stays through the drawing (a retry shows it again) and leaves as the trains set off.
    Step(300);
    EXPECT_TRUE(banner->IsShown());
    DrawSolution(21);
    Step(40);
    EXPECT_FALSE(banner->IsShown());
    EXPECT_FALSE(OnScreen(banner->_BannerObj.Get()));
    EXPECT_TRUE(OnScreen(banner->_PlateObj.Get()));
    Game()->Reset();
    Step(10);
    EXPECT_TRUE(banner->IsShown());
    EXPECT_FALSE(OnScreen(banner->_PlateObj.Get()));
}

// On the first stage the finger tutorial's caption comes up where the stage plate and
// so the banner are: it shows in front of the banner, not hidden behind it.
TEST_F(PackBannerTest, TheFirstStagesTutorialCaptionShowsInFrontOfTheBanner) {
    Boot(1);
    PressStart();
    Step(120);
    ASSERT_TRUE(Banner()->IsShown());
    const eng::GameObject* draw = eng::GameObject::Find("DrawImage");
    ASSERT_NE(draw, nullptr);
    const eng::Transform* caption = draw->transform()->Find("Banner");
    ASSERT_NE(caption, nullptr);
    ASSERT_TRUE(caption->gameObject()->activeInHierarchy());
    // Both hang from the screen's root; a later sibling draws over an earlier one.
    const eng::Transform* bannerRoot = Banner()->_BannerObj->transform();
    const eng::Transform* captionRoot = caption;
    while (captionRoot->parent() && captionRoot->parent() != bannerRoot->parent())
        captionRoot = captionRoot->parent();
    ASSERT_EQ(captionRoot->parent(), bannerRoot->parent());
    EXPECT_GT(captionRoot->GetSiblingIndex(), bannerRoot->GetSiblingIndex());
}

class NoBannerTest : public PackBannerTest, public ::testing::WithParamInterface<int> {};

TEST_P(NoBannerTest, OtherStagesKeepTheirPlate) {
    Boot(GetParam());
    PressStart();
    ASSERT_NE(Banner(), nullptr);
    EXPECT_FALSE(Banner()->IsShown());
    EXPECT_FALSE(OnScreen(Banner()->_BannerObj.Get()));
    EXPECT_TRUE(OnScreen(Plate()));
}

INSTANTIATE_TEST_SUITE_P(InsidePacks, NoBannerTest, ::testing::Values(2, 22, 40));

}  // namespace
