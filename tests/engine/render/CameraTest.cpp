/*
 * Checks the arithmetic of bounding boxes and the camera's mappings between world, screen and
 * viewport. The projection tests run the same checks on one camera pose under several viewports,
 * projections and targets, so what they expect is computed from the camera's own rect and target
 * size. The remaining tests cover aspect ratio, clamping of the viewport and the choice of the
 * main camera. Screen size is set explicitly wherever pixel values matter, because it feeds both
 * the viewport and the aspect.
 */
#include <gtest/gtest.h>

#include "engine/platform/Screen.h"
#include "engine/render/Bounds.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "tests/support/EngineFixture.h"

namespace {

using eng::Vector2;
using eng::Vector3;
using eng::Vector4;

TEST(BoundsTest, ContainsIntersectsAndEncapsulate) {
    // Takes a centre and a full size, so y runs from 2 - 4 / 2 = 0 to 2 + 4 / 2 = 4.
    eng::Bounds b(Vector3(1, 2, 3), Vector3(2, 4, 6));
    EXPECT_EQ(b.min(), Vector3(0, 0, 0));
    EXPECT_EQ(b.max(), Vector3(2, 4, 6));
    EXPECT_TRUE(b.Contains(Vector3(2, 4, 6)));  // faces count as inside
    EXPECT_FALSE(b.Contains(Vector3(2.01f, 4, 6)));
    EXPECT_TRUE(b.Intersects(eng::Bounds::FromMinMax(Vector3(2, 4, 6), Vector3(3, 5, 7))));  // touching
    EXPECT_FALSE(b.Intersects(eng::Bounds::FromMinMax(Vector3(2.1f, 0, 0), Vector3(3, 1, 1))));
    // Only the sides the point lies beyond may move: x grows down to -1 and y up to 5, while z = 3
    // is already inside.
    b.Encapsulate(Vector3(-1, 5, 3));
    EXPECT_EQ(b.min(), Vector3(-1, 0, 0));
    EXPECT_EQ(b.max(), Vector3(2, 5, 6));
}

TEST(BoundsTest, TransformedBoxCoversRotatedCorners) {
    const eng::Bounds unit(Vector3(0), Vector3(2, 2, 2));
    eng::Matrix4 m = glm::mat4_cast(eng::Euler(0, 45, 0));
    // glm stores matrices by column, so the fourth column is the translation, applied after the
    // rotation.
    m[3] = Vector4(10, 0, 0, 1);
    const eng::Bounds t = unit.Transformed(m);
    EXPECT_NEAR(t.center.x, 10, 1e-5);
    // Extents are half sizes. A square of half size 1 turned by 45 degrees reaches sqrt(2) along x
    // and z, while y, the axis of the turn, keeps 1.
    EXPECT_NEAR(t.extents.x, std::sqrt(2.0f), 1e-5);
    EXPECT_NEAR(t.extents.y, 1, 1e-5);
    EXPECT_NEAR(t.extents.z, std::sqrt(2.0f), 1e-5);
}

struct CameraCase {
    const char* name;
    bool orthographic;
    // Left, bottom, width and height as fractions of the target, not pixels.
    Vector4 rect;
    bool target;  // render into a 256 x 512 texture instead of the screen
};

class CameraProjectionTest : public test::EngineTest, public ::testing::WithParamInterface<CameraCase> {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        eng::Screen::SetSize(720, 1280);
        eng::GameObject* go = eng::GameObject::Create("Cam");
        go->transform()->SetPosition(Vector3(0, 10, -10));
        // Looks down at 45 degrees onto the world origin, which therefore falls in the middle of
        // the viewport in every row.
        go->transform()->LookAt(Vector3(0, 0, 0));
        cam = go->AddComponent<eng::Camera>();
        cam->orthographic = GetParam().orthographic;
        cam->orthographicSize = 8;
        cam->rect = GetParam().rect;
        if (GetParam().target) cam->targetTexture = eng::RenderTexture::Create(256, 512);
    }
    eng::Camera* cam = nullptr;
};

TEST_P(CameraProjectionTest, ScreenPointsAndRaysRoundTrip) {
    // Each point must lie in front of the camera for the ray check to hold. The depth is (20 - y +
    // z) / sqrt(2), so the nearest, (2, 3, -3), is about 9.9 away along the view.
    const Vector3 points[] = {{0, 0, 0}, {3, 1, 2}, {-4, 0, 5}, {2, 3, -3}};
    for (const Vector3& p : points) {
        const Vector3 s = cam->WorldToScreenPoint(p);
        // The z of a screen point carries its depth, which is what makes the way back to a single
        // world point possible.
        const Vector3 back = cam->ScreenToWorldPoint(s);
        EXPECT_NEAR(glm::length(back - p), 0, 1e-3) << p.x << "," << p.y << "," << p.z;
        // The ray through the screen point passes through the world point.
        const eng::Ray ray = cam->ScreenPointToRay(Vector2(s));
        EXPECT_NEAR(glm::length(ray.direction), 1, 1e-5);
        const Vector3 toPoint = p - ray.origin;
        // With a unit direction, the length of this cross product is the distance from the point
        // to the ray's line, so it relies on the length check above.
        EXPECT_NEAR(glm::length(glm::cross(toPoint, ray.direction)), 0, 2e-3);
        // The cross product is also zero for a point behind the origin; the sign of the dot
        // product rules that out.
        EXPECT_GT(glm::dot(toPoint, ray.direction), 0);
        // The ray starts on the near plane.
        EXPECT_NEAR(glm::dot(ray.origin - cam->transform()->position(), cam->transform()->forward()),
                    cam->nearClipPlane, 1e-4);
    }
}

TEST_P(CameraProjectionTest, OrientationAndViewportMapping) {
    const Vector4 px = cam->pixelRect();
    const Vector2 size = cam->targetSize();
    // In the "Bars" row on a 720 x 1280 screen, the viewport starts at y = 128 and is 1024 high.
    EXPECT_FLOAT_EQ(px.x, cam->rect.x * size.x);
    EXPECT_FLOAT_EQ(px.w, cam->rect.w * size.y);
    // The look-at point sits in the middle of the viewport; +x goes right, +z (north) up.
    const Vector3 centre = cam->WorldToScreenPoint(Vector3(0));
    // Screen points count from the target's corner, not the viewport's: "RightHalf" gives 360 +
    // 360 / 2 = 540.
    EXPECT_NEAR(centre.x, px.x + px.z / 2, 1e-2);
    EXPECT_NEAR(centre.y, px.y + px.w / 2, 1e-2);
    // Depth in world units: the camera is 10 up and 10 back, so sqrt(100 + 100).
    EXPECT_NEAR(centre.z, std::sqrt(200.0f), 1e-3);
    EXPECT_GT(cam->WorldToScreenPoint(Vector3(1, 0, 0)).x, centre.x);
    EXPECT_GT(cam->WorldToScreenPoint(Vector3(0, 0, 1)).y, centre.y);
    const Vector3 v = cam->WorldToViewportPoint(Vector3(0));
    // Viewport coordinates are relative to the camera's own rect, so the centre is 0.5 whatever
    // the row.
    EXPECT_NEAR(v.x, 0.5f, 1e-4);
    EXPECT_NEAR(v.y, 0.5f, 1e-4);
    EXPECT_NEAR(glm::length(cam->ViewportToWorldPoint(Vector3(0.5f, 0.5f, v.z))), 0, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Cameras, CameraProjectionTest,
                         ::testing::Values(CameraCase{"Full", false, {0, 0, 1, 1}, false},
                                           CameraCase{"Bars", false, {0, 0.1f, 1, 0.8f}, false},
                                           CameraCase{"RightHalf", false, {0.5f, 0, 0.5f, 1}, false},
                                           CameraCase{"Ortho", true, {0.125f, 0, 0.75f, 1}, false},
                                           CameraCase{"Target", false, {0, 0, 1, 1}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

class CameraTest : public test::EngineTest {};

TEST_F(CameraTest, PerspectiveFieldOfViewAndAspect) {
    eng::Screen::SetSize(720, 1280);
    auto* cam = eng::GameObject::Create("Cam")->AddComponent<eng::Camera>();
    cam->fieldOfView = 90;
    // Width over height, 720 / 1280.
    EXPECT_NEAR(cam->aspect(), 0.5625f, 1e-6);
    // A 90 degree view reaches as high as it is far: (0, 10, 10) is on the top edge.
    EXPECT_NEAR(cam->WorldToViewportPoint(Vector3(0, 10, 10)).y, 1.0f, 1e-5);
    // The half width at depth 10 is the half height times the aspect, so this point is on the
    // right edge.
    EXPECT_NEAR(cam->WorldToViewportPoint(Vector3(10 * 0.5625f, 0, 10)).x, 1.0f, 1e-5);
    cam->rect = Vector4(-0.5f, 0, 1, 2);  // clamped into the target
    // The part from x = -0.5 to 0 is cut off, not shifted, which leaves half the width: 360
    // pixels. The height of 2 is cut to the full 1280.
    EXPECT_EQ(cam->pixelRect(), Vector4(0, 0, 360, 1280));
    cam->SetAspect(2);
    EXPECT_FLOAT_EQ(cam->aspect(), 2);
    // Drops the fixed value, so the aspect follows the clamped viewport again instead of the whole
    // screen.
    cam->ResetAspect();
    EXPECT_FLOAT_EQ(cam->aspect(), 360.0f / 1280.0f);
}

TEST_F(CameraTest, MainIsTheFirstEnabledTaggedCamera) {
    EXPECT_EQ(eng::Camera::main(), nullptr);
    eng::GameObject* a = eng::GameObject::Create("A");
    // Created first but without the tag, so it must never be chosen as main, even when it is the
    // only camera left.
    auto* ca = a->AddComponent<eng::Camera>();
    eng::GameObject* b = eng::GameObject::Create("B");
    b->SetTag("MainCamera");
    auto* cb = b->AddComponent<eng::Camera>();
    eng::GameObject* c = eng::GameObject::Create("C");
    c->SetTag("MainCamera");
    auto* cc = c->AddComponent<eng::Camera>();
    EXPECT_EQ(eng::Camera::main(), cb);
    // Disabling the component and deactivating its object, done below, must both take a camera out
    // of the choice.
    cb->SetEnabled(false);
    EXPECT_EQ(eng::Camera::main(), cc);
    c->SetActive(false);
    EXPECT_EQ(eng::Camera::main(), nullptr);
    // The tag plays no part in this list: the untagged camera is in it, and the disabled and
    // inactive ones are not.
    EXPECT_EQ(eng::Camera::allCameras(), std::vector<eng::Camera*>{ca});
}

}  // namespace
