/*
 * Checks how cameras and canvases adapt to screens that do not have the 720 x 1280 design shape.
 * One component either cuts bars into the viewport or moves the cameras by a factor, another fits
 * listed cameras into the safe area, and a third gives a canvas the camera that draws its layer.
 * The tests set the screen and create the cameras first, since the components look at both when
 * they start. Tables of screens with worked results feed the parameterized tests, and the single
 * tests cover scene changes and missing settings.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/LayerMask.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiBuilder.h"
#include "src/content/ScreenObjectBuilder.h"
#include "src/shell/AspectScreenSetting.h"
#include "src/shell/CameraAspectManager.h"
#include "src/shell/CameraRatioSetting.h"
#include "src/shell/CanvasSettingCamera.h"
#include "src/common/GameLayers.h"
#include "tests/shell/ShellFixture.h"

namespace {

using eng::Vector3;
using eng::Vector4;
using Mode = CameraRatioSetting::TUNINGMODE;
using Match = CameraRatioSetting::SCREENMATCHMODE;

// Wide enough for the rounded fractions in the tables. Cameras that must not be touched are
// compared with a tolerance of zero instead.
constexpr float kTol = 1e-4f;

using ScreenFitTest = shell_test::ShellTest;

// A viewport is held as x, y, width and height in fractions of the screen, so z and w are sizes
// and not a far corner.
void ExpectRect(const Vector4& got, const Vector4& want, float tol = kTol) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.z, want.z, tol);
    EXPECT_NEAR(got.w, want.w, tol);
}

TEST(GameLayersTest, NamingTwiceKeepsTheNumbers) {
    GameLayers::Register();
    // The second call must find the names already there and leave their numbers alone, because
    // cameras are put on a layer by number.
    GameLayers::Register();
    EXPECT_EQ(eng::LayerMask::NameToLayer("NotTuning Camera"), GameLayers::NotTuningCamera);
    EXPECT_EQ(eng::LayerMask::NameToLayer("Panel"), GameLayers::Panel);
}

// --- CameraRatioSetting, AspectFix --------------------------------------------------------

struct AspectFixCase {
    int width;
    int height;
    Vector4 viewport;
    // The smaller of width / 720 and height / 1280, so the design fits both ways: 1536 x 2048
    // gives 2.13 and 1.6, hence 1.6.
    float designScale;  // of the AspectScreenSetting
};

class AspectFixTest : public shell_test::ShellTest, public ::testing::WithParamInterface<AspectFixCase> {};

TEST_P(AspectFixTest, TunedCamerasGetBarsTheNotTuningCameraKeepsItsPose) {
    const AspectFixCase& c = GetParam();
    SetScreen(c.width, c.height);
    eng::Camera* tuned = MakeCamera("Tuned");
    // A position away from the origin, so any scaling would show; this mode may change the
    // viewport only.
    tuned->transform()->SetPosition(Vector3(1, 20, -30));
    eng::Camera* untouched = MakeCamera("Untouched", GameLayers::NotTuningCamera);
    untouched->rect = Vector4(0.1f, 0.2f, 0.3f, 0.4f);
    untouched->transform()->SetPosition(Vector3(5, 6, 7));

    // Built after the cameras because it tunes the ones it finds while it wakes. The results are
    // read without stepping a frame.
    CameraRatioSetting* setting = ScreenObjectBuilder::BuildCameraRatioSetting(Mode::AspectFix);

    ExpectRect(tuned->rect, c.viewport);
    EXPECT_EQ(tuned->transform()->position(), Vector3(1, 20, -30));
    ExpectRect(untouched->rect, Vector4(0.1f, 0.2f, 0.3f, 0.4f), 0.0f);
    EXPECT_EQ(untouched->transform()->position(), Vector3(5, 6, 7));

    EXPECT_EQ(CameraRatioSetting::Instance(), setting);
    // The rating is design size over screen size and the inverse is the other way round: a width
    // of 1536 gives 0.469 and 2.133.
    EXPECT_NEAR(setting->AspectRating().x, 720.0f / c.width, kTol);
    EXPECT_NEAR(setting->AspectRating().y, 1280.0f / c.height, kTol);
    EXPECT_NEAR(setting->InverseAspectRating().x, c.width / 720.0f, kTol);
    EXPECT_NEAR(setting->InverseAspectRating().y, c.height / 1280.0f, kTol);
    AspectScreenSetting* design = setting->GetAspectScreenSetting();
    ASSERT_NE(design, nullptr);
    EXPECT_TRUE(design->gameObject()->activeSelf());
    EXPECT_NEAR(design->transform()->localScale().x, c.designScale, kTol);
}

// A screen wider than the design gets its bars at the sides: 1536 / 2048 is 0.75, so the view is
// 0.5625 / 0.75 = 0.75 wide, with 0.125 left over on either side.
INSTANTIATE_TEST_SUITE_P(Screens, AspectFixTest,
                         ::testing::Values(AspectFixCase{1080, 1920, {0, 0, 1, 1}, 1.5f},
                                           // 0.5625 / (1080 / 2340) high; the rest split above and below.
                                           AspectFixCase{1080, 2340, {0, 0.0897436f, 1, 0.8205128f}, 1.5f},
                                           AspectFixCase{1536, 2048, {0.125f, 0, 0.75f, 1}, 1.6f},
                                           AspectFixCase{720, 1280, {0, 0, 1, 1}, 1.0f}),
                         [](const auto& info) {
                             // This becomes part of the test's name, which googletest requires to
                             // be unique and made of letters, digits and underscores.
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

// --- CameraRatioSetting, FullScreen -------------------------------------------------------

struct FullScreenCase {
    const char* name;
    int width;
    int height;
    Match match;
    // In these cases Width uses the ratio r worked out above the table, Height keeps 1, and Expand
    // takes the larger of r and 1. The tablet's 0.75 therefore becomes 1 under Expand.
    float factor;
};

class FullScreenTest : public shell_test::ShellTest, public ::testing::WithParamInterface<FullScreenCase> {};

TEST_P(FullScreenTest, CameraMovesByTheMatchModesFactor) {
    const FullScreenCase& c = GetParam();
    SetScreen(c.width, c.height);
    eng::Camera* camera = MakeCamera("Cam");
    camera->transform()->SetPosition(Vector3(2, 10, -20));

    CameraRatioSetting* setting = ScreenObjectBuilder::BuildCameraRatioSetting(Mode::FullScreen, c.match);

    EXPECT_NEAR(setting->FullScreenFactor(), c.factor, kTol);
    // The whole position is multiplied, not just the distance: with 1.21875 the camera goes from
    // (2, 10, -20) to (2.4375, 12.1875, -24.375).
    const Vector3 moved = camera->transform()->position();
    EXPECT_NEAR(moved.x, 2 * c.factor, kTol);
    EXPECT_NEAR(moved.y, 10 * c.factor, kTol);
    EXPECT_NEAR(moved.z, -20 * c.factor, kTol);
    ExpectRect(camera->rect, Vector4(0, 0, 1, 1), 0.0f);
    // The design object serves the mode with bars, so it is switched off here while the viewport
    // stays full.
    EXPECT_FALSE(setting->GetAspectScreenSetting()->gameObject()->activeSelf());
}

// r = (720 / W) / (1280 / H): 1.21875 on the tall phone, 0.75 on the tablet.
INSTANTIATE_TEST_SUITE_P(Factors, FullScreenTest,
                         ::testing::Values(FullScreenCase{"TallWidth", 1080, 2340, Match::Width, 1.21875f},
                                           FullScreenCase{"TallHeight", 1080, 2340, Match::Height, 1.0f},
                                           FullScreenCase{"TallExpand", 1080, 2340, Match::Expand, 1.21875f},
                                           FullScreenCase{"TabletWidth", 1536, 2048, Match::Width, 0.75f},
                                           FullScreenCase{"TabletExpand", 1536, 2048, Match::Expand, 1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScreenFitTest, FullScreenAppliesAgainAtSceneChangesOnlyThroughTheInstance) {
    SetScreen(1080, 2340);
    const float f = 1.21875f;
    eng::Camera* camera = MakeCamera("PersistentCam");
    // The camera has to outlive the loads, because the test reads how often its one position has
    // been multiplied.
    eng::DontDestroyOnLoad(camera->gameObject());
    camera->transform()->SetPosition(Vector3(0, 10, 0));

    CameraRatioSetting* first = ScreenObjectBuilder::BuildCameraRatioSetting(Mode::FullScreen, Match::Width);
    EXPECT_NEAR(camera->transform()->position().y, 10 * f, 1e-3f);

    // The next scene brings its own copy: it tunes once while it wakes, then vanishes.
    engine->RegisterScene(
        "Next", [] { ScreenObjectBuilder::BuildCameraRatioSetting(Mode::FullScreen, Match::Width); });
    engine->LoadSceneImmediate("Next");
    EXPECT_EQ(CameraRatioSetting::Instance(), first);
    // Three factors by now: the first build, the copy while waking, and the surviving instance at
    // the scene change. 10 becomes about 18.10.
    EXPECT_NEAR(camera->transform()->position().y, 10 * f * f * f, 1e-3f);
    EXPECT_EQ(eng::GameObject::Find("CameraRatioSetting"), first->gameObject());

    engine->LoadSceneImmediate("TestScene");
    // No copy comes with this scene, so only the instance adds a factor, giving about 22.06. A
    // copy that had stayed subscribed to scene changes would add another.
    EXPECT_NEAR(camera->transform()->position().y, 10 * f * f * f * f, 1e-3f);
}

TEST_F(ScreenFitTest, RatioSettingUnderAParentIsNotMadePersistentByItself) {
    eng::GameObject* holder = eng::GameObject::Create("Holder");
    ScreenObjectBuilder::BuildCameraRatioSetting(Mode::AspectFix, Match::Width, holder->transform());
    // The holder belongs to the old scene and takes the setting with it. The instance pointer has
    // to read as null afterwards.
    engine->LoadSceneImmediate("TestScene");
    EXPECT_EQ(CameraRatioSetting::Instance(), nullptr);
}

// --- CameraAspectManager ------------------------------------------------------------------

struct AspectManagerCase {
    const char* name;
    int width;
    int height;
    Vector4 safeArea;
    Vector4 viewport;
    const char* logLine;
};

class CameraAspectManagerTest : public shell_test::ShellTest,
                                public ::testing::WithParamInterface<AspectManagerCase> {
protected:
    void TearDown() override {
        // The receiver is static and its lambda refers to a vector local to the test body. Left in
        // place, it could be called by a later test after that vector is gone.
        CameraAspectManager::SetCanvasCameraReceiver(nullptr);
        shell_test::ShellTest::TearDown();
    }
};

TEST_P(CameraAspectManagerTest, ListedCamerasFitTheFixedAspectFreeOnesStay) {
    const AspectManagerCase& c = GetParam();
    SetScreen(c.width, c.height);
    eng::Screen::SetSafeArea(c.safeArea);
    eng::Camera* fitted = MakeCamera("Fitted");
    eng::Camera* free = MakeCamera("Free");
    free->rect = Vector4(0.5f, 0.5f, 0.5f, 0.5f);
    std::vector<eng::Camera*> handedOver;
    CameraAspectManager::SetCanvasCameraReceiver([&](eng::Camera* cam) { handedOver.push_back(cam); });

    auto* manager = eng::GameObject::Create("CameraAspectManager")->AddComponent<CameraAspectManager>();
    manager->_FixedAspect = eng::Vector2(9, 16);
    manager->_CameraSettingList.push_back(CameraSettingClass{false, fitted});
    // True marks a camera as free: its rect is left alone and it is not handed to the receiver.
    manager->_CameraSettingList.push_back(CameraSettingClass{true, free});
    // The aspect and the list are filled in after the component was added, so the fitting is left
    // to its first frame.
    Step();

    ExpectRect(fitted->rect, c.viewport);
    ExpectRect(free->rect, Vector4(0.5f, 0.5f, 0.5f, 0.5f), 0.0f);
    EXPECT_EQ(handedOver, std::vector<eng::Camera*>{fitted});
    EXPECT_TRUE(log.Contains(eng::LogLevel::Info, c.logLine)) << c.logLine;
    // Counts the report lines; there is one for the fitted camera and none for the free one.
    int lines = 0;
    for (const eng::LogEntry& entry : log.Entries())
        lines += entry.text.find("SafeArea") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, CameraAspectManagerTest,
    ::testing::Values(
        AspectManagerCase{"Tall",
                          1080,
                          2340,
                          {0, 0, 1080, 2340},
                          {0, 0.0897436f, 1, 0.8205128f},
                          "SafeArea x: 0 y: 0 camera.rect: (x:0.00, y:0.09, width:1.00, height:0.82)"},
        AspectManagerCase{"Tablet",
                          1536,
                          2048,
                          {0, 0, 1536, 2048},
                          {0.125f, 0, 0.75f, 1},
                          "SafeArea x: 0 y: 0 camera.rect: (x:0.12, y:0.00, width:0.75, height:1.00)"},
        // A notch of 160 px on top and 80 px below: the safe 1080 x 2100 is fitted.
        AspectManagerCase{"Notch",
                          1080,
                          2340,
                          {0, 80, 1080, 2100},
                          {0, 0.0428571f, 1, 0.9142857f},
                          "SafeArea x: 0 y: 80 camera.rect: (x:0.00, y:0.04, width:1.00, height:0.91)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScreenFitTest, CameraAspectManagerWithoutAspectOrCamerasLeavesTheFullView) {
    eng::Camera* camera = MakeCamera("Cam");
    camera->rect = Vector4(0.2f, 0.2f, 0.5f, 0.5f);
    auto* manager = eng::GameObject::Create("CameraAspectManager")->AddComponent<CameraAspectManager>();
    manager->_CameraSettingList.push_back(CameraSettingClass{false, camera});
    // An entry without a camera must be skipped. The aspect is never set here, so the valid camera
    // falls back to the full view and loses its old rect.
    manager->_CameraSettingList.push_back(CameraSettingClass{false, nullptr});
    manager->InitSetting();
    ExpectRect(camera->rect, Vector4(0, 0, 1, 1), 0.0f);
}

// --- CanvasSettingCamera ------------------------------------------------------------------

struct CanvasCameraCase {
    const char* name;
    int canvasLayer;
    const char* expected;  // null: no camera
};

class CanvasSettingCameraTest : public shell_test::ShellTest,
                                public ::testing::WithParamInterface<CanvasCameraCase> {};

TEST_P(CanvasSettingCameraTest, FirstEnabledCameraDrawingTheLayerWins) {
    const CanvasCameraCase& c = GetParam();
    // The order of creation matters. For layer 5 this one would come first but is disabled,
    // DefaultOnly does not draw the layer, and UiAndWater wins over UiToo and Everything.
    MakeCamera("DisabledUi", 0, 1 << 5)->SetEnabled(false);
    MakeCamera("DefaultOnly", 0, 1 << 0);
    MakeCamera("UiAndWater", 0, (1 << 5) | (1 << 4));
    MakeCamera("UiToo", 0, 1 << 5);
    // A mask of -1 has every bit set and would match layer 7 too, so it is left out where no
    // camera may be found.
    if (c.canvasLayer != 7) MakeCamera("Everything", 0, -1);

    eng::Canvas* canvas = eng::UiBuilder::CreateCanvas("Canvas", eng::Canvas::RenderMode::ScreenSpaceCamera);
    canvas->gameObject()->SetLayer(c.canvasLayer);
    auto* setter = eng::GameObject::Create("Setter")->AddComponent<CanvasSettingCamera>();
    setter->_Canvas = canvas;
    Step();

    if (c.expected) {
        ASSERT_NE(canvas->worldCamera(), nullptr);
        EXPECT_EQ(canvas->worldCamera()->gameObject()->name(), c.expected);
        EXPECT_TRUE(log.Contains(eng::LogLevel::Info, std::string("カメラ") + c.expected + "を設定"));
    } else {
        EXPECT_EQ(canvas->worldCamera(), nullptr);
        // When nothing matches, the canvas keeps no camera and no line is logged.
        EXPECT_FALSE(log.Contains("カメラ"));
    }
}

INSTANTIATE_TEST_SUITE_P(Layers, CanvasSettingCameraTest,
                         ::testing::Values(CanvasCameraCase{"Ui", 5, "UiAndWater"},
                                           CanvasCameraCase{"Default", 0, "DefaultOnly"},
                                           CanvasCameraCase{"OnlyEverything", 3, "Everything"},
                                           CanvasCameraCase{"NoMatch", 7, nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScreenFitTest, CanvasSettingCameraPicksAgainWhenTheSceneChanges) {
    eng::Canvas* canvas = eng::UiBuilder::CreateCanvas("Canvas", eng::Canvas::RenderMode::ScreenSpaceCamera);
    eng::DontDestroyOnLoad(canvas->gameObject());
    // The setter sits on the canvas object itself, so both survive the load, while OldCam goes
    // away with its scene.
    auto* setter = canvas->gameObject()->AddComponent<CanvasSettingCamera>();
    setter->_Canvas = canvas;
    MakeCamera("OldCam");
    Step();
    ASSERT_NE(canvas->worldCamera(), nullptr);

    engine->RegisterScene("Next", [] { MakeCamera("NewCam"); });
    engine->LoadSceneImmediate("Next");
    // Checked without a frame in between: the new camera has to be picked during the load itself.
    ASSERT_NE(canvas->worldCamera(), nullptr);
    EXPECT_EQ(canvas->worldCamera()->gameObject()->name(), "NewCam");
}

}  // namespace
