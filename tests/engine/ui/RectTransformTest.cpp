/*
 * Checks UI layout numerically: elements are placed through anchors, pivots, offsets and size
 * deltas, and the resulting world corners or screen centres are compared with hand-worked values.
 * Elements sit under a fresh canvas that takes its scale from the current Screen size, so a test
 * sets the screen before creating the canvas, or calls Step() afterwards to let the layout catch
 * up. The camera-canvas test also sends taps through the input system, tying the rectangle's place
 * on screen to the one that is hit.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/SafeAreaFitter.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using eng::Canvas;
using eng::RectTransform;
using eng::UiBuilder;
using eng::Vector2;
using eng::Vector3;

void ExpectNear(Vector3 actual, Vector3 expected, float eps = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

class RectTransformTest : public test::UiTest {};

TEST_F(RectTransformTest, StretchPivotAndNestingPlaceCornersInScreenPixels) {
    Canvas* canvas = UiBuilder::CreateCanvas("Canvas");
    RectTransform* panel = RectTransform::Of(UiBuilder::CreateElement("Panel", canvas->transform()));
    panel->SetAnchors(Vector2(0, 0), Vector2(1, 1));
    panel->SetPivot(Vector2(0, 0));
    // With stretched anchors the size delta is added to the parent's size: 720 - 20 = 700 and 1280
    // - 40 = 1240.
    panel->SetSizeDelta(Vector2(-20, -40));
    panel->SetAnchoredPosition(Vector2(10, 20));
    EXPECT_FLOAT_EQ(panel->rect().width, 700);
    EXPECT_FLOAT_EQ(panel->rect().height, 1240);
    auto corners = panel->GetWorldCorners();
    ExpectNear(corners[0], Vector3(10, 20, 0));
    ExpectNear(corners[2], Vector3(710, 1260, 0));
    // Offsets measure from the anchors. With the pivot at the lower left, the upper one is
    // position plus delta: 10 - 20 = -10 and 20 - 40 = -20.
    EXPECT_EQ(panel->offsetMin(), Vector2(10, 20));
    EXPECT_EQ(panel->offsetMax(), Vector2(-10, -20));

    // Top-right corner of the panel, 5 units in.
    RectTransform* badge =
        RectTransform::Of(UiBuilder::CreateElement("Badge", panel->transform(), Vector2(100, 50)));
    badge->SetAnchors(Vector2(1, 1), Vector2(1, 1));
    badge->SetPivot(Vector2(1, 1));
    badge->SetAnchoredPosition(Vector2(-5, -5));
    corners = badge->GetWorldCorners();
    // The parent's corner (710, 1260) less 5 puts the badge's top right at (705, 1255); its size
    // of 100 x 50 gives the other corner.
    ExpectNear(corners[0], Vector3(605, 1205, 0));
    ExpectNear(corners[2], Vector3(705, 1255, 0));

    // A new pivot keeps the anchored position, so the rectangle moves around it.
    badge->SetPivot(Vector2(0.5f, 0.5f));
    // The pivot point stays at (705, 1255) and half the size now lies beyond it: 705 + 50 and 1255
    // + 25.
    ExpectNear(badge->GetWorldCorners()[2], Vector3(755, 1280, 0));

    // Offsets resize against the anchors and keep the other edge.
    panel->SetOffsetMax(Vector2(0, 0));
    ExpectNear(panel->GetWorldCorners()[0], Vector3(10, 20, 0));
    ExpectNear(panel->GetWorldCorners()[2], Vector3(720, 1280, 0));
}

TEST_F(RectTransformTest, TransformEditsAndParentResizesKeepLayoutConsistent) {
    Canvas* canvas = UiBuilder::CreateCanvas("Canvas");
    eng::GameObject* go = UiBuilder::CreateElement("Box", canvas->transform(), Vector2(100, 100));
    RectTransform* box = go->GetComponent<RectTransform>();
    box->SetAnchors(Vector2(1, 0), Vector2(1, 0));
    box->SetAnchoredPosition(Vector2(-60, 60));
    EXPECT_EQ(go->transform()->position(), Vector3(660, 60, 0));

    // A curve or game code moving the Transform becomes the new anchored position.
    go->transform()->SetLocalPosition(Vector3(0, 0, 3));
    // Local positions count from the canvas centre (360, 640) and anchored ones from the anchor at
    // (720, 0), so local zero becomes 360 - 720 and 640 - 0.
    EXPECT_EQ(box->anchoredPosition(), Vector2(-360, 640));
    EXPECT_EQ(go->transform()->localPosition(), Vector3(0, 0, 3));

    // A wider screen widens the canvas; the box stays anchored to the right edge.
    box->SetAnchoredPosition(Vector2(-60, 60));
    eng::Screen::SetSize(1080, 1920);
    Step();
    // 1080 / 720 gives scale 1.5, and 1920 / 1.5 is again 1280, so the canvas keeps its size in
    // units and just its scale changes.
    EXPECT_EQ(canvas->size(), Vector2(720, 1280));
    // (660, 60, 3) x 1.5: z stays the Transform's own.
    ExpectNear(go->transform()->position(), Vector3(990, 90, 4.5f));
    eng::Screen::SetSize(1080, 2340);
    Step();
    // The extra height leaves the scale at 1.5, so a box anchored to the bottom does not move; the
    // canvas grows to 2340 / 1.5 = 1560.
    ExpectNear(go->transform()->position(), Vector3(990, 90, 4.5f));
    EXPECT_NEAR(canvas->size().y, 1560, 1e-3);
}

// Match 0 scales by width over 720, 1 by height over 1280, and 0.5 takes the geometric mean: for
// 1080 x 2340, sqrt(1.5 x 1.828125) = 1.655955. Canvas size is the screen divided by that scale.
struct ScalerCase {
    int width, height;
    float match;
    float scale;
    Vector2 canvasSize;
};

class CanvasScalerTest : public test::UiTest, public ::testing::WithParamInterface<ScalerCase> {};

TEST_P(CanvasScalerTest, CanvasSizeFollowsScreenAndMatch) {
    const ScalerCase c = GetParam();
    eng::Screen::SetSize(c.width, c.height);
    Canvas* canvas = UiBuilder::CreateCanvas("Canvas", Canvas::RenderMode::ScreenSpaceOverlay, c.match);
    EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4);
    EXPECT_NEAR(canvas->size().x, c.canvasSize.x, 0.01);
    EXPECT_NEAR(canvas->size().y, c.canvasSize.y, 0.01);

    // A button at the bottom centre, 120 design units up, lands where the scale says.
    eng::Button* b = MakeButton("B", canvas->transform(), Vector2(0, 120), Vector2(420, 120), nullptr);
    RectTransform* rt = b->GetComponent<RectTransform>();
    // Moving anchors and pivot keeps the (0, 120) given to MakeButton, which now counts from the
    // bottom edge.
    rt->SetAnchors(Vector2(0.5f, 0), Vector2(0.5f, 0));
    rt->SetPivot(Vector2(0.5f, 0));
    const Vector2 center = CenterOf(b);
    EXPECT_NEAR(center.x, c.width / 2.0f, 0.01);
    // 120 up to the pivot plus half of the 120 height is 180 units, or 270 pixels at scale 1.5.
    EXPECT_NEAR(center.y, 180 * c.scale, 0.01);
}

INSTANTIATE_TEST_SUITE_P(Screens, CanvasScalerTest,
                         ::testing::Values(ScalerCase{1080, 1920, 0, 1.5f, {720, 1280}},
                                           ScalerCase{1080, 1920, 1, 1.5f, {720, 1280}},
                                           ScalerCase{1080, 2340, 0, 1.5f, {720, 1560}},
                                           ScalerCase{1080, 2340, 1, 1.828125f, {590.769f, 1280}},
                                           ScalerCase{1080, 2340, 0.5f, 1.655955f, {652.191f, 1413.080f}},
                                           ScalerCase{1536, 2048, 0, 2.133333f, {720, 960}},
                                           ScalerCase{1536, 2048, 1, 1.6f, {960, 1280}},
                                           ScalerCase{1536, 2048, 0.5f, 1.847521f, {831.384f, 1108.513f}}));

TEST_F(RectTransformTest, ScreenSpaceCameraCanvasFillsTheCameraViewAtPlaneDistance) {
    eng::GameObject* camGo = eng::GameObject::Create("UICamera");
    auto* camera = camGo->AddComponent<eng::Camera>();
    camera->fieldOfView = 60;
    camera->rect = eng::Vector4(0.1f, 0, 0.8f, 1);  // pillarboxed: 576 x 1280 pixels from x = 72
    Canvas* canvas = UiBuilder::CreateCanvas("Canvas", Canvas::RenderMode::ScreenSpaceCamera);
    // With the scaler off, one canvas unit is one pixel of the camera's viewport, hence the 576 x
    // 1280 below.
    canvas->GetComponent<eng::CanvasScaler>()->SetEnabled(false);
    canvas->SetWorldCamera(camera);
    canvas->SetPlaneDistance(10);
    EXPECT_EQ(canvas->size(), Vector2(576, 1280));

    const auto corners = canvas->rectTransform()->GetWorldCorners();
    // Half of the 60 degree view at distance 10 gives about 5.77 up; the 576 / 1280 aspect makes
    // that 2.60 sideways.
    const float halfHeight = 10 * std::tan(glm::radians(30.0f));
    ExpectNear(corners[1], Vector3(-halfHeight * 576 / 1280, halfHeight, 10));
    ExpectNear(corners[3], Vector3(halfHeight * 576 / 1280, -halfHeight, 10));

    int clicks = 0;
    eng::Button* b = MakeButton("B", canvas->transform(), Vector2(0, 0), Vector2(100, 100), &clicks);
    RectTransform* rt = b->GetComponent<RectTransform>();
    rt->SetAnchors(Vector2(0, 0), Vector2(0, 0));
    rt->SetPivot(Vector2(0, 0));
    rt->SetAnchoredPosition(Vector2(50, 200));
    const Vector2 center = CenterOf(b);
    // The button spans 50 to 150 in canvas units, so its centre at 100 lands 72 pixels further
    // right on screen.
    EXPECT_NEAR(center.x, 72 + 100, 0.05);
    EXPECT_NEAR(center.y, 250, 0.05);
    Tap(center);
    EXPECT_EQ(clicks, 1);
    Tap(Vector2(72 + 40, 250));  // left of the button, inside the canvas
    EXPECT_EQ(clicks, 1);
}

TEST_F(RectTransformTest, SafeAreaFitterFollowsTheNotch) {
    eng::Screen::SetSize(1080, 2340);
    eng::Screen::SetSafeArea(eng::Vector4(0, 60, 1080, 2160));  // 60 px chin, 120 px notch
    Canvas* canvas = UiBuilder::CreateCanvas("Canvas");
    eng::GameObject* safe = UiBuilder::CreateElement("Safe", canvas->transform());
    safe->AddComponent<eng::SafeAreaFitter>();
    const auto corners = safe->GetComponent<RectTransform>()->GetWorldCorners();
    ExpectNear(corners[0], Vector3(0, 60, 0));
    ExpectNear(corners[2], Vector3(1080, 2220, 0));

    eng::Screen::SetSafeArea(eng::Vector4(0, 0, 1080, 2340));
    Step();
    ExpectNear(safe->GetComponent<RectTransform>()->GetWorldCorners()[2], Vector3(1080, 2340, 0));
}

}  // namespace
