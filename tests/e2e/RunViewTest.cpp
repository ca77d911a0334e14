/*
 * Plays whole stages through the title flow and samples the picture while the trains run. Each
 * case boots its stage, draws the stored solution and then steps the game five frames at a time
 * until the main game scene ends. At every sample the cars and goals are projected through the
 * main camera and compared with its pixel rectangle, and the smallest board width seen is kept for
 * a check after the loop.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "src/presentation/CameraControl.h"
#include "src/trains/RunTrainData.h"
#include "src/trains/TrainManager.h"
#include "tests/e2e/TitlePlayKit.h"

namespace {

using e2e_test::TitlePlayTest;
using View = CameraControl::eViewType;

// Watching a run: from the moment the trains leave to the end of the stage, every train
// and every goal is on the picture, and once the camera has glided in (half a second)
// the board spans at least 80 % of its width. The camera never goes to the close-up.
class RunViewTest : public TitlePlayTest, public ::testing::WithParamInterface<int> {
protected:
    static eng::Camera* MainCamera() { return TitleSceneFlowManager::Find()->getMainCamera(); }
    // The rectangle holds its origin in x and y and its size in z and w. The depth test comes
    // first because a point behind the camera can still project to coordinates inside the
    // rectangle.
    static bool OnPicture(const eng::Vector3& world) {
        eng::Camera* camera = MainCamera();
        const eng::Vector3 s = camera->WorldToScreenPoint(world);
        const eng::Vector4 rect = camera->pixelRect();
        return s.z > 0 && s.x >= rect.x && s.x <= rect.x + rect.z && s.y >= rect.y && s.y <= rect.y + rect.w;
    }
    // The share of the picture's width the board's tiles span.
    static float BoardWidthShare() {
        eng::Camera* camera = MainCamera();
        const StageManager& board = *Game()->m_cStageManager;
        // The extremes start inverted so that the first corner replaces both. With no tiles at all
        // the share comes out hugely negative and fails the minimum.
        float left = 1e9f, right = -1e9f;
        for (int y = 0; y < board.MapHeight(); ++y) {
            for (int x = 0; x < board.MapWidth(); ++x) {
                const PanelData* tile = board.GetData(x, y);
                if (!tile) continue;
                const eng::Vector3 c = tile->transform()->position();
                // Tiles are measured at their corners, 5 units either side of the centre, since
                // perspective can put the outermost edge at any of them. Extremes of 100 and 1000
                // on a picture 1080 wide give about 0.83.
                for (const float dx : {-5.0f, 5.0f}) {
                    for (const float dz : {-5.0f, 5.0f}) {
                        const float sx = camera->WorldToScreenPoint(c + eng::Vector3(dx, 0, dz)).x;
                        left = std::min(left, sx);
                        right = std::max(right, sx);
                    }
                }
            }
        }
        return (right - left) / camera->pixelRect().z;
    }
};

TEST_P(RunViewTest, EveryTrainAndGoalStaysInViewOnABoardAcrossThePicture) {
    const int stage = GetParam();
    Boot(stage);
    PressStart();
    DrawSolution(stage);
    ASSERT_EQ(Game()->m_ePhase, MainGameManager::PHASE::RunDraw);
    const StageManager& board = *Game()->m_cStageManager;
    TrainManager& trains = *Game()->_TrainManager;
    int frame = 0;
    // Starting at 1 caps the result: a board wider than the picture still counts as 1.
    float narrowest = 1.0f;
    while (Scene() == eGameScene::MAIN_GAME && frame < 3000) {
        const CameraControl& camera = *Game()->_CameraControl;
        ASSERT_NE(camera._CurrentViewStatus, View::CloseUp) << "frame " << frame;
        for (size_t i = 0; i < trains._RunTrainArray.size(); ++i) {
            const RunTrainData* set = trains._RunTrainArray[i].Get();
            ASSERT_NE(set, nullptr);
            for (const auto& car : set->_AllTrainClassArray) {
                if (!car) continue;
                EXPECT_TRUE(OnPicture(car->_ModelRoot->position()))
                    << "train " << i + 1 << " at frame " << frame << " seen at "
                    << MainCamera()->WorldToScreenPoint(car->_ModelRoot->position()).x << ","
                    << MainCamera()->WorldToScreenPoint(car->_ModelRoot->position()).y << " rect "
                    << MainCamera()->pixelRect().z << "x" << MainCamera()->pixelRect().w;
            }
            const Vector2Int goal = board.GetTrainGoalPos(static_cast<int>(i));
            // The goal keeps its column in y and its row in x, while GetData takes the column
            // first, hence the swap.
            const PanelData* tile = board.GetData(goal.y, goal.x);
            ASSERT_NE(tile, nullptr);
            EXPECT_TRUE(OnPicture(tile->transform()->position()))
                << "goal " << i + 1 << " at frame " << frame;
        }
        // Frames 0 to 25 are left out while the camera glides in, as are samples taken after the
        // run phase has ended.
        if (frame >= 30 && Game()->m_ePhase == MainGameManager::PHASE::RunDraw)
            narrowest = std::min(narrowest, BoardWidthShare());
        Step(5);
        frame += 5;
    }
    // Tells a finished stage from a loop that stopped at the 3000 frame limit.
    EXPECT_EQ(Scene(), eGameScene::RESULT);
    EXPECT_GE(narrowest, 0.8f);
    RecordProperty("board_width_share", std::to_string(narrowest));
}

// One train on a small board, the tallest board for its width, four trains on the largest.
INSTANTIATE_TEST_SUITE_P(Stages, RunViewTest, ::testing::Values(1, 16, 60),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Stage" + std::to_string(info.param);
                         });

}  // namespace
