/*
 * Opens a set of windows, one per test case, in an offscreen engine and checks single pixels of
 * the result. A case names the window, whether the screen behind is dimmed, and one button with
 * its colour. The window is shown through the window system, frames run until it reports that it
 * is waiting, and then one frame is read. Three places are sampled: the screen's corner, the panel
 * below its ribbon and the side of the button.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Core.h"
#include "engine/render/Camera.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "src/content/WindowTemplates.h"
#include "src/shell/Window/SkinGetWindowBase.h"
#include "src/shell/Window/WindowSystem.h"
#include "tests/support/OffscreenEngineTest.h"

namespace {

using eng::Vector3;
using eng::Vector4;
using Id = Window::WindowSystem::eWindowListId;

constexpr int kW = 720;
constexpr int kH = 1280;
const Vector4 kSky(0.56f, 0.80f, 0.96f, 1);

struct RenderCase {
    Id id;
    // Passed on to WindowShow, and also decides which background the corner pixel is held to.
    bool isScreenOut;
    const char* button;  // the button that must show in its own colour
    Vector3 buttonColour;
};

// Each window as the game opens it, drawn over a plain sky at the design resolution.
// Set WINDOW_PNG_DIR to keep the pictures.
class WindowRenderTest : public test::OffscreenEngineTest<::testing::TestWithParam<RenderCase>> {
protected:
    void SetUp() override {
        StartOffscreen(kW, kH, [](eng::PrefabRegistry& registry) { WindowTemplates::Register(registry); });
    }
};

// Leaves alpha out. Equal colours give 0, black against white about 1.73.
float Distance(const Vector4& a, const Vector3& b) { return glm::length(Vector3(a) - b); }

TEST_P(WindowRenderTest, TheWindowShowsOverTheDimmedOrClearScreen) {
    const RenderCase& c = GetParam();
    auto* camera = eng::GameObject::Create("Cam")->AddComponent<eng::Camera>();
    camera->backgroundColor = kSky;
    Window::WindowSystem* system = WindowTemplates::BuildWindowSystem();
    engine_->StepFrames(1);
    system->WindowShow(c.id, c.isScreenOut);
    Window::WindowBase* window = system->GetCurrentTopWindow();
    ASSERT_NE(window, nullptr);
    // Windows without this component skip the step; the reward window is given a picture here to
    // show.
    if (auto* reward = window->GetComponent<SkinGetWindowBase>())
        reward->_SkinImage()->SetSprite(eng::SpriteLibrary::Load("Image/skin_chara_004"));
    // Stops at 120 frames, so a window that does not finish opening fails at the assertion below
    // instead of hanging the test.
    for (int i = 0; i < 120 && !window->getIsWaiting_(); ++i) engine_->StepFrames(1);
    ASSERT_TRUE(window->getIsWaiting_());
    engine_->StepFrames(30);  // the overlay and the reward's glow settle

    auto frame = engine_->GetSystem<eng::RenderSystem>().ReadFrame();
    ASSERT_NE(frame, nullptr);
    // Written before the colour checks, so a failing window can still be looked at.
    if (const char* dir = std::getenv("WINDOW_PNG_DIR")) {
        const std::string name = Window::WindowSystem::eWindowListIdName(c.id) + ".png";
        EXPECT_TRUE(engine_->GetSystem<eng::RenderSystem>().SaveFramePng(std::filesystem::path(dir) / name));
    }

    // The screen behind: darkened under a dimmed window, untouched otherwise.
    const Vector4 corner = frame->GetPixel(8, 8);
    if (c.isScreenOut) {
        // The sky's blue is 0.96, so the corner must fall below 0.576.
        EXPECT_LT(corner.b, kSky.b * 0.6f);
    } else {
        EXPECT_LT(Distance(corner, Vector3(kSky)), 0.03f);
    }
    // The panel's cream face is drawn just below the title ribbon.
    eng::Transform* content = window->_Content->transform();
    // Canvas y grows upwards and pixel rows grow downwards, hence kH - 1 - y. A top edge at y =
    // 1000 is row 279, and adding 70 goes down to row 349, past the ribbon. This needs the frame
    // to have the canvas's own size.
    const auto top = eng::RectTransform::Of(content->gameObject())->GetWorldCorners();
    const Vector4 belowRibbon =
        frame->GetPixel(static_cast<int>(top[1].x) + 40, kH - 1 - static_cast<int>(top[1].y) + 70);
    EXPECT_LT(Distance(belowRibbon, Vector3(1.0f, 0.973f, 0.91f)), 0.08f);
    // The button lies on top of everything in its own colour.
    eng::Transform* button = content->Find(c.button);
    ASSERT_NE(button, nullptr);
    const auto corners = eng::RectTransform::Of(button->gameObject())->GetWorldCorners();
    // Halfway up the button's left edge and 30 pixels in, near the side rather than on the label
    // in the middle. Corners at y = 200 and 300 give 250, which is row 1029.
    const Vector4 side = frame->GetPixel(static_cast<int>(corners[0].x) + 30,
                                         kH - 1 - static_cast<int>((corners[0].y + corners[1].y) * 0.5f));
    // Looser than the panel's limit, yet still able to tell the buttons apart: kGreen and kOrange
    // are about 0.72 from each other.
    EXPECT_LT(Distance(side, c.buttonColour), 0.25f) << side.r << " " << side.g << " " << side.b;
}

const Vector3 kGreen(0.31f, 0.78f, 0.24f);
const Vector3 kOrange(1.0f, 0.60f, 0.12f);

// The credit window is the one case that covers the undimmed background, and the quit window the
// one that covers an orange button, so dropping either loses a branch or a colour.
INSTANTIATE_TEST_SUITE_P(Windows, WindowRenderTest,
                         ::testing::Values(RenderCase{Id::Popup_Text_Credit, false, "OKButton", kGreen},
                                           RenderCase{Id::Popup_Quitgame, true, "YesButton", kOrange},
                                           RenderCase{Id::Popup_ConnectionError, true, "OKButton", kGreen},
                                           RenderCase{Id::Popup_Reward_GetSkin, true, "OKButton", kGreen},
                                           RenderCase{Id::Popup_Text_AgreeWindow, true, "OKButton", kGreen},
                                           RenderCase{Id::Popup_Review, true, "RateButton", kGreen}),
                         [](const ::testing::TestParamInfo<RenderCase>& info) {
                             // gtest wants these names unique and made of letters, digits and
                             // underscores, so listing the same window twice would need a longer
                             // name.
                             return Window::WindowSystem::eWindowListIdName(info.param.id);
                         });

}  // namespace
