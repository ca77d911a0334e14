#include <gtest/gtest.h>

#include <imgui.h>

#include "engine/devui/DevOverlay.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Screen.h"
#include "tests/support/EngineFixture.h"

namespace {

// A headless engine with the overlay and one window in the top-left corner holding a
// button. Headless engines do not render, so each frame's overlay pass is run by hand.
class DevOverlayTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        eng::Screen::SetSize(720, 1280);
        overlay = &engine->GetSystem<eng::DevOverlay>();
        overlay->AddPanel([this] {
            ImGui::SetNextWindowPos(ImVec2(0, 0));
            ImGui::SetNextWindowSize(ImVec2(300, 200));
            ImGui::Begin("Tools", nullptr, ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize);
            if (ImGui::Button("Press", ImVec2(200, 80))) ++presses;
            ImGui::End();
        });
        Frame();
    }
    void Frame() {
        Step();
        overlay->RunFrame();
    }
    const eng::InputSystem& input() { return engine->GetSystem<eng::InputSystem>(); }

    eng::DevOverlay* overlay = nullptr;
    int presses = 0;
};

TEST_F(DevOverlayTest, ATouchBegunOnAWindowIsTheOverlaysUntilItEnds) {
    // Screen points have their origin at the bottom left: y 1230 is near the top.
    const eng::Vector2 onButton(60, 1230);
    ASSERT_TRUE(overlay->Covers(onButton));
    eng::Input::InjectTouch(eng::TouchPhase::Began, onButton);
    Frame();
    EXPECT_EQ(input().touchCount(), 0);
    ASSERT_EQ(input().claimedTouches().size(), 1u);
    // Dragged off the window, the touch is still the overlay's.
    eng::Input::InjectTouch(eng::TouchPhase::Moved, eng::Vector2(500, 300));
    Frame();
    EXPECT_EQ(input().touchCount(), 0);
    eng::Input::InjectTouch(eng::TouchPhase::Moved, onButton);
    Frame();
    eng::Input::InjectTouch(eng::TouchPhase::Ended, onButton);
    Frame();
    Frame();
    EXPECT_EQ(presses, 1);
    EXPECT_TRUE(input().claimedTouches().empty());
}

TEST_F(DevOverlayTest, ATouchBegunElsewhereStaysTheGames) {
    const eng::Vector2 onBoard(500, 400);
    EXPECT_FALSE(overlay->Covers(onBoard));
    eng::Input::InjectTouch(eng::TouchPhase::Began, onBoard);
    Frame();
    EXPECT_EQ(input().touchCount(), 1);
    EXPECT_TRUE(input().claimedTouches().empty());
    // Moving onto the window does not hand it over.
    eng::Input::InjectTouch(eng::TouchPhase::Moved, eng::Vector2(60, 1230));
    Frame();
    eng::Input::InjectTouch(eng::TouchPhase::Ended, eng::Vector2(60, 1230));
    Frame();
    EXPECT_EQ(presses, 0);
}

TEST_F(DevOverlayTest, AsleepItClaimsNothing) {
    overlay->SetAwake(false);
    const eng::Vector2 onButton(60, 1230);
    EXPECT_FALSE(overlay->Covers(onButton));
    eng::Input::InjectTouch(eng::TouchPhase::Began, onButton);
    Step();
    EXPECT_EQ(input().touchCount(), 1);
}

TEST_F(DevOverlayTest, RemovingThePanelFreesTheScreen) {
    EXPECT_EQ(overlay->panelCount(), 1u);
    overlay->RemovePanel(1);
    Frame();
    EXPECT_FALSE(overlay->Covers(eng::Vector2(60, 1230)));
}

}  // namespace
