/*
 * Builds the stage number panel in three tight layouts, shows 999 on it and compares world-space
 * edges. The caption's text must end before the leftmost digit, and nothing may stick out of the
 * panel by more than half a unit. The fixture points the asset root at the repository's own assets
 * for the length of a test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/storage/AssetPaths.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/content/UiKit.h"
#include "src/shell/DispNumberImage.h"
#include "tests/support/EngineFixture.h"

namespace {

class StageNumberPlateTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        previous_ = eng::AssetPaths::AssetRoot();
        // Three parent_path calls climb from the file to tests/content, then tests, then the
        // repository root.
        eng::AssetPaths::SetAssetRoot(std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() /
                                      "assets");
    }
    void TearDown() override {
        EngineTest::TearDown();
        // The asset root is static state that outlives the engine, so the old one is put back for
        // later tests in the same process.
        eng::AssetPaths::SetAssetRoot(previous_);
    }
    std::filesystem::path previous_;
};

// Corners 0 and 2 lie diagonally opposite, so together they give a rect's left and right edges.
float Left(const eng::RectTransform& rect) { return rect.GetWorldCorners()[0].x; }
float Right(const eng::RectTransform& rect) { return rect.GetWorldCorners()[2].x; }

// Panels as tight as the title's, the results' and the game's once were: with 999 the
// three digits stay clear of the caption and inside the panel.
TEST_F(StageNumberPlateTest, ThreeDigitsFitBesideTheCaption) {
    using eng::Vector2;
    const UiKit::StageNumberLook looks[] = {
        {Vector2(380, 120), 410, 52, Vector2(200, 100), 24, Vector2(56, 84), 30},
        {Vector2(380, 110), 150, 48, Vector2(200, 100), 26, Vector2(52, 78), 30},
        {Vector2(300, 96), 32, 40, Vector2(150, 80), 20, Vector2(44, 66), 22},
    };
    for (const auto& look : looks) {
        const UiKit::Screen screen = UiKit::BuildScreen("Canvas", 0);
        DispNumberImage* number = UiKit::BuildStageNumber(screen.safeArea, look);
        number->DispCountDown(999);
        Step();
        const auto* panel = number->GetComponent<eng::RectTransform>();
        const auto* caption = panel->transform()->Find("StageText")->gameObject()->GetComponent<eng::Text>();
        ASSERT_NE(caption, nullptr);
        // Measured from the text's preferred width, because the right edge of its rect need not be
        // where the words end.
        const float captionEnd = Left(*caption->rectTransform()) + caption->preferredWidth();
        ASSERT_EQ(number->DispNumObjList.size(), 3u);
        // Starts beyond any real coordinate so the first digit replaces it; taking the minimum
        // makes the order of the digits in the list irrelevant.
        float digitsStart = 1e9f;
        for (const auto& digit : number->DispNumObjList) {
            ASSERT_TRUE(digit->gameObject()->activeSelf());
            const auto* rect = digit->gameObject()->GetComponent<eng::RectTransform>();
            digitsStart = std::min(digitsStart, Left(*rect));
            EXPECT_LE(Right(*rect), Right(*panel) + 0.5f);
        }
        EXPECT_LT(captionEnd, digitsStart) << "caption size " << look.captionSize;
        EXPECT_GE(Left(*caption->rectTransform()), Left(*panel) - 0.5f);
    }
}

}  // namespace
