/*
 * Checks the quads that widgets turn into: their order, corners, texture coordinates, colours and
 * clip rectangles. The fixture supplies one canvas, on which a centred element has its middle at
 * (360, 640), and the expected numbers are worked out from there. Tests build or change widgets
 * and then call Batch to get the resulting quads. The later tests come in from the other side,
 * through animated properties and touches, and check that the widgets follow.
 */
#include <gtest/gtest.h>

#include "engine/anim/AnimPropertyRegistry.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Slider.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using eng::Image;
using eng::UiBuilder;
using eng::Vector2;
using eng::Vector3;
using eng::Vector4;

class DrawListTest : public test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = UiBuilder::CreateCanvas("Canvas");
    }
    // Builds the draw list anew on each call and expects everything on the canvas to share one
    // batch. Call it again after changing a widget instead of reading quads fetched earlier.
    const eng::UiDrawBatch& Batch() {
        const auto& list = ui().BuildDrawList();
        EXPECT_EQ(list.batches.size(), 1u);
        return list.batches.front();
    }
    eng::Canvas* canvas = nullptr;
};

TEST_F(DrawListTest, SlicedImageKeepsItsBordersAndStretchesTheMiddle) {
    auto tex = std::make_shared<eng::Texture>(40, 40, "frame");
    auto sprite = eng::Sprite::Create(tex);
    sprite->border = Vector4(10, 5, 10, 15);  // left, bottom, right, top
    Image* image = UiBuilder::CreateImage("Panel", canvas->transform(), sprite, Vector2(300, 100));
    // Nothing here sets the type: the sprite already had its border when the image was created
    // from it.
    ASSERT_EQ(image->type(), Image::Type::Sliced);
    const auto& quads = Batch().quads;
    // Quad 0 is the bottom left corner piece, 4 the middle and 8 the top right one. Within a quad,
    // v[0] is the bottom left vertex and v[2] the one diagonally opposite.
    ASSERT_EQ(quads.size(), 9u);
    // Canvas space starts at the bottom left: the panel spans 210..510 x 590..690.
    EXPECT_EQ(quads[0].v[0].position, Vector3(210, 590, 0));
    EXPECT_EQ(quads[0].v[2].position, Vector3(220, 595, 0));
    // Borders keep their size in canvas units: the middle runs from 210 + 10 to 510 - 10 across
    // and from 590 + 5 to 690 - 15 up.
    EXPECT_EQ(quads[4].v[0].position, Vector3(220, 595, 0));  // the stretched middle
    EXPECT_EQ(quads[4].v[2].position, Vector3(500, 675, 0));
    EXPECT_EQ(quads[8].v[2].position, Vector3(510, 690, 0));
    // Texture coordinates are the borders over the 40 px texture: 10/40 and 5/40 at the bottom
    // left, 1 - 10/40 and 1 - 15/40 at the top right.
    EXPECT_EQ(quads[4].v[0].uv, Vector2(0.25f, 0.125f));
    EXPECT_EQ(quads[4].v[2].uv, Vector2(0.75f, 0.625f));
    for (const auto& q : quads) EXPECT_EQ(q.texture, tex.get());

    // Smaller than its borders: they shrink together, and no centre when it is off.
    image->rectTransform()->SetSizeDelta(Vector2(10, 100));
    image->SetFillCenter(false);
    const auto& small = Batch().quads;
    ASSERT_EQ(small.size(), 8u);
    // Left and right borders need 20 but the width is 10, so each is halved from 10 to 5.
    EXPECT_FLOAT_EQ(small[0].v[2].position.x - small[0].v[0].position.x, 5);
}

TEST_F(DrawListTest, OrderAlphaClipAndActivation) {
    Image* back =
        UiBuilder::CreateImage("Back", canvas->transform(), nullptr, Vector2(400, 400), Vector4(1, 0, 0, 1));
    back->gameObject()->AddComponent<eng::CanvasGroup>()->SetAlpha(0.5f);
    back->gameObject()->AddComponent<eng::RectMask2D>();
    Image* child = UiBuilder::CreateImage("Child", back->transform(), nullptr, Vector2(600, 100),
                                          Vector4(0, 1, 0, 0.8f));
    // Nested groups multiply, so the child is faded by its own group and by its parent's.
    child->gameObject()->AddComponent<eng::CanvasGroup>()->SetAlpha(0.5f);
    Image* front = UiBuilder::CreateImage("Front", canvas->transform(), nullptr, Vector2(50, 50));
    Image* hidden = UiBuilder::CreateImage("Hidden", canvas->transform(), nullptr, Vector2(50, 50));
    hidden->gameObject()->SetActive(false);

    const auto& quads = Batch().quads;
    // Four images exist, but the inactive one adds no quad.
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_EQ(quads[0].v[0].color, Vector4(1, 0, 0, 0.5f));  // parent first
    EXPECT_EQ(quads[1].v[0].color, Vector4(0, 1, 0, 0.2f));  // 0.8 x 0.5 x 0.5
    EXPECT_EQ(quads[2].v[0].color, Vector4(1, 1, 1, 1));     // a later sibling on top
    // A negative clip width means that the quad is not clipped.
    EXPECT_LT(quads[0].clip.z, 0);                           // the mask clips its children only
    // The clip is x, y, width, height: the 400 x 400 parent starts at 360 - 200 and 640 - 200.
    EXPECT_EQ(quads[1].clip, Vector4(160, 440, 400, 400));
    EXPECT_LT(quads[2].clip.z, 0);
    EXPECT_EQ(quads[1].v[0].position.x, 60);  // drawn wide; the clip rectangle cuts it

    // A Mask hiding its own graphic still clips; alpha 0 draws nothing.
    back->gameObject()->AddComponent<eng::Mask>()->SetShowMaskGraphic(false);
    front->SetColor(Vector4(1, 1, 1, 0));
    const auto& masked = Batch().quads;
    // Only the child is left, known by its green: the mask hides the parent's graphic and the
    // front image is fully transparent.
    ASSERT_EQ(masked.size(), 1u);
    EXPECT_EQ(masked[0].v[0].color.g, 1);
}

TEST_F(DrawListTest, AnimatedPropertiesReachTheWidgets) {
    Image* image = UiBuilder::CreateImage("Img", canvas->transform(), nullptr, Vector2(100, 100));
    auto* group = image->gameObject()->AddComponent<eng::CanvasGroup>();
    // Each name yields a setter that is given the game object, not the component, and a float.
    const auto* alpha = eng::AnimPropertyRegistry::Find("CanvasGroup.alpha");
    const auto* colorA = eng::AnimPropertyRegistry::Find("Image.color.a");
    const auto* posY = eng::AnimPropertyRegistry::Find("RectTransform.anchoredPosition.y");
    ASSERT_TRUE(alpha && colorA && posY);
    (*alpha)(*image->gameObject(), 0.25f);
    (*colorA)(*image->gameObject(), 0.5f);
    (*posY)(*image->gameObject(), 30.0f);
    EXPECT_FLOAT_EQ(group->alpha(), 0.25f);
    EXPECT_FLOAT_EQ(image->color().a, 0.5f);
    // Only y moves: 640 + 30.
    EXPECT_EQ(image->transform()->position(), Vector3(360, 670, 0));
    // The group's 0.25 times the image's own 0.5.
    EXPECT_FLOAT_EQ(Batch().quads[0].v[0].color.a, 0.125f);
}

TEST_F(DrawListTest, SliderValueDrivesFillAndFollowsTheFinger) {
    eng::Slider* slider = UiBuilder::CreateSlider("Slider", canvas->transform(), Vector2(400, 40));
    std::vector<float> changes;
    slider->onValueChanged.AddListener([&](float v) { changes.push_back(v); });
    slider->SetMinValue(0);
    slider->SetMaxValue(10);
    // The range is set first because values are clamped to it, as the 42 below shows.
    slider->SetValue(2.5f);
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.25f);
    EXPECT_EQ(slider->fillRect()->anchorMax(), Vector2(0.25f, 1));
    // Switching this on rounds the current 2.5 to 3 at once and raises an event, hence the 3 in
    // the list below.
    slider->SetWholeNumbers(true);  // halves round away from zero
    slider->SetValue(42);
    EXPECT_FLOAT_EQ(slider->value(), 10);
    slider->SetValue(10);  // unchanged: no event
    EXPECT_EQ(changes, (std::vector<float>{2.5f, 3, 10}));

    // Going down at 3/4 of the bar (the slide area is the whole bar) sets 7.5 -> 8.
    Touch(eng::TouchPhase::Began, Vector2(160 + 300, 640));
    EXPECT_FLOAT_EQ(slider->value(), 8);
    // The bar spans x 160 to 560, so 40 px in is a tenth of it, which gives 1.
    Touch(eng::TouchPhase::Moved, Vector2(160 + 40, 640));
    EXPECT_FLOAT_EQ(slider->value(), 1);
    Touch(eng::TouchPhase::Ended, Vector2(160 + 40, 640));
    // The handle's anchor sits at the normalized value, 1 of 10, and lifting the finger leaves it
    // there.
    EXPECT_EQ(slider->handleRect()->anchorMin(), Vector2(0.1f, 0));
}

}  // namespace
