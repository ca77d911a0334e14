/*
 * Builds a grey text button with the real assets and checks that its label contrasts enough with
 * its face. The face's brightness is measured from the sprite's pixels, the label's taken from its
 * text colour.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/storage/AssetPaths.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "src/content/UiKit.h"
#include "src/stagekit/BoardContrast.h"
#include "tests/support/EngineFixture.h"

namespace {

class TextButtonTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        previous_ = eng::AssetPaths::AssetRoot();
        // Three steps up from this source file: tests/content, tests, then the root that holds
        // assets.
        eng::AssetPaths::SetAssetRoot(
            std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "assets");
    }
    void TearDown() override {
        EngineTest::TearDown();
        // Restored after the base teardown, so that anything run there still sees this test's
        // root.
        eng::AssetPaths::SetAssetRoot(previous_);
    }
    std::filesystem::path previous_;
};

// The median luminance of the face's middle, where the label lies.
float FaceLuminance(const eng::Sprite& sprite) {
    const eng::Texture& t = *sprite.texture;
    std::vector<float> values;
    // A 300 x 90 texture would be sampled in rows 30 to 59 and columns 75 to 224.
    for (int y = t.height() / 3; y < t.height() * 2 / 3; ++y) {
        for (int x = t.width() / 4; x < t.width() * 3 / 4; ++x) {
            const eng::Vector4 p = t.GetPixel(x, y);
            if (p.a > 0.9f) values.push_back(BoardContrast::Luminance(p));
        }
    }
    // No opaque pixel means no median to index; the caller's check for >= 0 turns -1 into a
    // failure.
    if (values.empty()) return -1.0f;
    // Only the middle element needs its sorted place; of four values, index 2 gives the third
    // smallest.
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2),
                     values.end());
    return values[values.size() / 2];
}

// "TITLE" and "No thanks" sit on the grey face: their labels must stand out from it.
TEST_F(TextButtonTest, AGreyButtonsLabelReadsOnItsFace) {
    const UiKit::Screen screen = UiKit::BuildScreen("Canvas", 0);
    eng::Button* button =
        UiKit::TextButton("Grey", screen.safeArea, "TITLE", "button_grey", eng::Vector2(300, 90), 36);
    const eng::Image* face = button->image();
    ASSERT_NE(face, nullptr);
    // FaceLuminance dereferences the texture unchecked, so stop here without one.
    ASSERT_TRUE(face->sprite() && face->sprite()->texture);
    const float faceLuminance = FaceLuminance(*face->sprite());
    ASSERT_GE(faceLuminance, 0.0f);
    const auto* label = button->transform()->Find("Label")->gameObject()->GetComponent<eng::Text>();
    ASSERT_NE(label, nullptr);
    EXPECT_GE(BoardContrast::Ratio(BoardContrast::Luminance(label->color()), faceLuminance),
              BoardContrast::kMinimumRatio);
}

}  // namespace
