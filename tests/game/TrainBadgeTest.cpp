#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "src/presentation/CameraControl.h"
#include "tests/game/MainGameFixture.h"

namespace {

using game_test::MainGameTest;
using View = CameraControl::eViewType;

// The lead car's number reads upright on the screen whichever way the car heads, in the
// drawing view and in the quarter view the run is watched in: its "up" points up the
// screen and its "right" to the right.
TEST_F(MainGameTest, TrainNumbersReadUprightOnEveryHeading) {
    Build();
    StartStageAndSettle();
    TrainClass* lead = Lead();
    ASSERT_NE(lead, nullptr);
    eng::Transform* badge = lead->_ModelRoot->FindDeep("NumberBadge");
    ASSERT_NE(badge, nullptr);
    eng::Transform* number = badge->Find("Number");
    ASSERT_NE(number, nullptr);
    for (const View view : {View::Top, View::Quater}) {
        objects.cameraControl->CameraViewChange(view, CameraControl::eMoveType::None, 0.0f, true);
        for (const float heading : {0.0f, 90.0f, 180.0f, 270.0f}) {
            SCOPED_TRACE("view " + std::to_string(static_cast<int>(view)) + ", heading " +
                         std::to_string(heading));
            lead->_ModelRoot->SetEulerAngles(eng::Vector3(0, heading, 0));
            Step();
            const eng::Vector3 at = number->position();
            const eng::Vector2 centre = ScreenOf(at);
            const eng::Vector2 up = ScreenOf(at + number->up()) - centre;
            const eng::Vector2 right = ScreenOf(at + number->right()) - centre;
            EXPECT_GT(up.y, 0.0f);
            EXPECT_LT(std::abs(up.x), 0.1f * up.y);
            EXPECT_GT(right.x, 0.0f);
            EXPECT_LT(std::abs(right.y), 0.1f * right.x);
        }
    }
}

}  // namespace
