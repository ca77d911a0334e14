#include <gtest/gtest.h>

#include "engine/core/LayerMask.h"
#include "tests/drawing/DrawingTestKit.h"

namespace {

using board_test::BoardTest;
using eng::TouchPhase;
using eng::Vector3;
using Status = DrawArea::LineData::DrawStatus;
namespace T = board_test;

const nlohmann::json kAllFour = {
    {"m_cAnchorL", {true}}, {"m_cAnchorR", {true}}, {"m_cAnchorT", {true}}, {"m_cAnchorB", {true}}};

// Two 1-slot draw areas in the middle row, track on all their sides.
std::string TwoAreasMap() {
    return BoardTest::MapText({{T::Blank, T::TB, T::Blank, T::TB, T::Blank},
                               {T::LR, T::Draw1, T::LR, T::Draw1, T::LR},
                               {T::Blank, T::TB, T::Blank, T::TB, T::Blank}},
                              {}, nlohmann::json::array({kAllFour, kAllFour}));
}

class DrawAreaManagerTest : public drawing_test::DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        Play(TwoAreasMap());
        ASSERT_EQ(manager->m_cDrawAreas.size(), 2u);
        first = Area(0);
        second = Area(1);
    }
    const DrawArea::LineData& LineOf(const DrawArea* area) const { return area->_DrawLineArray.at(0); }

    DrawArea* first = nullptr;
    DrawArea* second = nullptr;
};

TEST_F(DrawAreaManagerTest, StrokeFromAnchorToAnchorFinishesTheLineThroughTheRealRayCast) {
    Stroke(At(first, "Anchor_L0"), At(first, "Anchor_B0"));
    EXPECT_EQ(LineOf(first)._DrawStatus, Status::EndDraw);
    EXPECT_EQ(LineOf(first)._AnchorNameEnd, "Anchor_B0");
    EXPECT_FALSE(manager->_IsAnchorTouch);
    EXPECT_EQ(events, "h");  // starting a line hides the tutorial
    EXPECT_FALSE(manager->IsAllConnect());
    EXPECT_FALSE(manager->_AllConnectFlag);
}

TEST_F(DrawAreaManagerTest, EachAreaDrawsItsLinesIntoItsOwnTextureSeenOnlyByItsCamera) {
    Stroke(At(first, "Anchor_T0"), At(first, "Anchor_R0"));
    Stroke(At(second, "Anchor_L0"), At(second, "Anchor_B0"));
    ASSERT_EQ(manager->_RenderTexArray.size(), 2u);
    EXPECT_NE(manager->_RenderTexArray[0], manager->_RenderTexArray[1]);
    for (int i = 0; i < 2; ++i) {
        DrawArea* area = Area(i);
        const eng::Camera* lineCamera = area->proLineCamera();
        ASSERT_NE(lineCamera, nullptr);
        EXPECT_TRUE(lineCamera->enabled());
        EXPECT_EQ(lineCamera->targetTexture, manager->_RenderTexArray[i]);
        const auto plane = area->_RenderPlane->sharedMaterial();
        EXPECT_EQ(plane, manager->_matRenderTexLineArray[i]);
        EXPECT_EQ(plane->renderTexture, manager->_RenderTexArray[i]);
        const eng::LineRenderer* line = LineOf(area).m_cLineRenderer.Get();
        // Finished, the line is track; while it was drawn it was the manager's stroke.
        EXPECT_EQ(line->sharedMaterial(), area->_TrackMaterial);
        EXPECT_TRUE(eng::LayerMask::Contains(lineCamera->cullingMask, line->gameObject()->layer()));
        EXPECT_FALSE(eng::LayerMask::Contains(camera->cullingMask, line->gameObject()->layer()));
        // The whole line lies in its camera's view, and in no other area's.
        const eng::Camera* other = Area(1 - i)->proLineCamera();
        for (const Vector3& p : line->WorldPositions()) {
            const Vector3 v = lineCamera->WorldToViewportPoint(p);
            constexpr float e = 1e-3f;  // points on the area's edge map to 0 or 1
            EXPECT_TRUE(v.x >= -e && v.x <= 1 + e && v.y >= -e && v.y <= 1 + e && v.z > 0)
                << i << ": " << v.x << ", " << v.y << ", " << v.z;
            const Vector3 o = other->WorldToViewportPoint(p);
            EXPECT_FALSE(o.x > 0 && o.x < 1 && o.y > 0 && o.y < 1) << i;
        }
    }
}

TEST_F(DrawAreaManagerTest, PointsAreRecordedOnlyEveryPointFourUnitsOfMovement) {
    const Vector3 start = At(first, "Anchor_L0");
    Touch(TouchPhase::Began, start);
    ASSERT_TRUE(manager->_IsAnchorTouch);
    const size_t begun = LineOf(first).m_cLinePoint.size();
    const Vector3 hitStart = manager->m_vPrevPos;
    // Moves to 0.1, 0.2 and 0.3 away add nothing; 0.45 away adds one point.
    for (int i = 1; i <= 3; ++i) Touch(TouchPhase::Moved, hitStart + Vector3(0.1f * i, 0, 0));
    EXPECT_EQ(LineOf(first).m_cLinePoint.size(), begun);
    Touch(TouchPhase::Moved, hitStart + Vector3(0.45f, 0, 0));
    EXPECT_EQ(LineOf(first).m_cLinePoint.size(), begun + 1);
    EXPECT_NEAR(glm::distance(manager->m_vPrevPos, hitStart), 0.45f, 0.02f);
    // The next point again needs 0.4 from that one.
    Touch(TouchPhase::Moved, hitStart + Vector3(0.75f, 0, 0));
    EXPECT_EQ(LineOf(first).m_cLinePoint.size(), begun + 1);
    Touch(TouchPhase::Moved, hitStart + Vector3(0.9f, 0, 0));
    EXPECT_EQ(LineOf(first).m_cLinePoint.size(), begun + 2);
}

TEST_F(DrawAreaManagerTest, MissedTouchesCallTheTutorialOnTheThirdAndThenEveryFourth) {
    const Vector3 sky = centre + Vector3(0, 0, 400);  // beyond the board
    const Vector3 fixedTile = board->GetData(0, 1)->transform()->position();
    const Vector3 areaMiddle = first->transform()->position() + Vector3(0.5f, 0, 0.5f);
    const Vector3 targets[] = {sky, fixedTile, areaMiddle, sky, fixedTile, areaMiddle, sky};
    for (const Vector3& target : targets) Tap(target);
    EXPECT_EQ(events, "hhNhhhN");
    EXPECT_EQ(manager->_NoResponceTouchNum, -1);
    // A started line sets the count back to zero.
    Stroke(At(first, "Anchor_T0"), At(first, "Anchor_R0"));
    EXPECT_EQ(manager->_NoResponceTouchNum, 0);
}

TEST_F(DrawAreaManagerTest, LiftingOffTheBoardEndsAtTheLastPointAndCountsAsAMiss) {
    const Vector3 from = At(first, "Anchor_L0");
    Touch(TouchPhase::Began, from);
    Touch(TouchPhase::Moved, from + Vector3(3, 0, 0));
    Touch(TouchPhase::Moved, centre + Vector3(0, 0, 400));  // off the board: no point
    Touch(TouchPhase::Ended, centre + Vector3(0, 0, 400));
    EXPECT_FALSE(manager->_IsAnchorTouch);
    // Released away from every anchor: the line is gone, and it was a miss.
    EXPECT_EQ(LineOf(first)._DrawStatus, Status::None);
    EXPECT_EQ(manager->_NoResponceTouchNum, 1);
    EXPECT_EQ(events, "hh");

    // A stroke that is lifted off the screen right on an anchor's side of the board
    // still ends on the last point recorded, here on B0.
    Touch(TouchPhase::Began, At(first, "Anchor_T0"));
    Touch(TouchPhase::Moved, At(first, "Anchor_B0"));
    TouchScreen(TouchPhase::Ended, eng::Vector2(-500, -500));
    EXPECT_EQ(LineOf(first)._DrawStatus, Status::EndDraw);
    EXPECT_EQ(LineOf(first)._AnchorNameEnd, "Anchor_B0");
}

TEST_F(DrawAreaManagerTest, FocusLostMidLineEndsItWithoutLeavingTheManagerDrawing) {
    Touch(TouchPhase::Began, At(second, "Anchor_R0"));
    Touch(TouchPhase::Moved, second->transform()->position());
    ASSERT_TRUE(manager->_IsAnchorTouch);
    Touch(TouchPhase::Canceled, second->transform()->position());
    EXPECT_FALSE(manager->_IsAnchorTouch);
    EXPECT_EQ(LineOf(second)._DrawStatus, Status::None);
    // The next touch starts afresh instead of extending the old line.
    Stroke(At(second, "Anchor_T0"), At(second, "Anchor_B0"));
    EXPECT_EQ(LineOf(second)._AnchorNameStart, "Anchor_T0");
    EXPECT_EQ(LineOf(second)._DrawStatus, Status::EndDraw);

    // Going to the background mid-line ends it at its last point, here on L0.
    Touch(TouchPhase::Began, At(first, "Anchor_R0"));
    Touch(TouchPhase::Moved, At(first, "Anchor_L0"));
    manager->OnApplicationPause(true);
    EXPECT_FALSE(manager->_IsAnchorTouch);
    EXPECT_EQ(LineOf(first)._AnchorNameEnd, "Anchor_L0");
    EXPECT_EQ(LineOf(first)._DrawStatus, Status::EndDraw);
}

TEST_F(DrawAreaManagerTest, OnceAllAreConnectedTouchesChangeNothingUntilReset) {
    Stroke(At(first, "Anchor_L0"), At(first, "Anchor_R0"));
    EXPECT_FALSE(manager->IsAllConnect());
    Stroke(At(second, "Anchor_L0"), At(second, "Anchor_B0"));
    EXPECT_TRUE(manager->IsAllConnect());
    EXPECT_TRUE(manager->_AllConnectFlag);

    const std::string before = events;
    Stroke(At(first, "Anchor_T0"), At(first, "Anchor_B0"));
    Tap(centre + Vector3(0, 0, 400));
    EXPECT_EQ(LineOf(first)._AnchorNameStart, "Anchor_L0");
    EXPECT_EQ(LineOf(first)._AnchorNameEnd, "Anchor_R0");
    EXPECT_EQ(events, before);

    manager->Reset();
    EXPECT_FALSE(manager->_AllConnectFlag);
    EXPECT_EQ(LineOf(first)._DrawStatus, Status::None);
    EXPECT_FALSE(manager->IsAllConnect());
    Stroke(At(first, "Anchor_T0"), At(first, "Anchor_B0"));
    EXPECT_EQ(LineOf(first)._DrawStatus, Status::EndDraw);
}

TEST_F(DrawAreaManagerTest, TouchOnADrawAreaIsToldApartFromOtherTiles) {
    EXPECT_FALSE(manager->IsTouchDrawArea());
    Touch(TouchPhase::Began, second->transform()->position());
    EXPECT_TRUE(manager->IsTouchDrawArea());
    Touch(TouchPhase::Moved, board->GetData(4, 1)->transform()->position() + Vector3(3, 0, 0));
    EXPECT_FALSE(manager->IsTouchDrawArea());
    Touch(TouchPhase::Ended, board->GetData(4, 1)->transform()->position());
    EXPECT_FALSE(manager->IsTouchDrawArea());

    // Only the area's own face counts: a finger on the fixed track beside it is not on
    // the area, even within the margin that helps a line find an edge anchor.
    const struct {
        float east;  // from the area's centre; its edge is at 5, the next tile's at 15
        bool onArea;
    } cases[] = {{0, true}, {4.5f, true}, {5.5f, false}, {6.5f, false}, {9, false}};
    for (const auto& c : cases) {
        Touch(TouchPhase::Began, second->transform()->position() + Vector3(c.east, 0, 0));
        EXPECT_EQ(manager->IsTouchDrawArea(), c.onArea) << c.east;
        Touch(TouchPhase::Ended, second->transform()->position() + Vector3(c.east, 0, 0));
    }
}

// Anchors facing a blank tile, a track that turns away or the board's edge hide
// themselves once the mask is applied; those facing track stay.
class DeadEndTest : public drawing_test::DrawingTest {};

TEST_F(DeadEndTest, AnchorsFacingNoTrackAreRemovedAndTheirBlockersGo) {
    // Area A (top right corner) has track only to the west; area B (middle) has track
    // west and south, an east-west track to the north and a blank tile east.
    Play(BoardTest::MapText(
        {{T::Blank, T::LR, T::Draw1}, {T::LR, T::Draw1, T::Blank}, {T::Blank, T::TB, T::Blank}}, {},
        nlohmann::json::array({kAllFour, kAllFour})));
    auto names = [](const DrawArea* area) {
        std::vector<std::string> out;
        for (const auto& anchor : area->m_cAnchorsData) out.push_back(anchor->Name());
        return out;
    };
    EXPECT_EQ(names(Area(0)), std::vector<std::string>{"Anchor_L0"});
    EXPECT_EQ(names(Area(1)), (std::vector<std::string>{"Anchor_L0", "Anchor_B0"}));
    EXPECT_EQ(Area(1)->_AnchorsNode->Find("Anchor_R0"), nullptr);
    EXPECT_TRUE(Area(0)->IsAnchorSettingEnd());
    Step();
    EXPECT_EQ(eng::GameObject::FindWithTag("ConneCollision"), nullptr);
}

}  // namespace
