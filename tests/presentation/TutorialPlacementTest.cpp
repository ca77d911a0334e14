/*
 * Compares the finger hint of stages 1 to 4 with the stored solution of each stage. The anchors
 * named in the solution file are looked up on the board that was built and turned into screen
 * points. The test then follows the hand for 160 frames and keeps, for each anchor, the nearest
 * distance reached, and the largest number of line dots seen at once.
 */
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "src/presentation/GameUIControl.h"
#include "tests/game/MainGameFixture.h"

namespace {

// The shipped hints of stages 1 to 4 on the design screen: during one pass the
// fingertip touches every anchor of the stage's solution, and the line follows it.
class TutorialPlacementTest : public game_test::MainGameTest, public ::testing::WithParamInterface<int> {
protected:
    // Screen positions of the anchors that the stage's solution lines join.
    std::vector<eng::Vector2> SolutionAnchors(int stage) const {
        // Found from the location of this source file, one folder up and into board, so the path
        // in __FILE__ must still be valid when the test runs.
        std::ifstream file(std::filesystem::path(__FILE__).parent_path().parent_path() / "board" /
                           "ShippedSolutions.json");
        const nlohmann::json solutions = nlohmann::json::parse(file);
        const char* names[] = {"Stage01", "Stage02", "Stage03", "Stage04"};
        const std::string name = names[stage - 1];
        std::vector<eng::Vector2> out;
        // An anchor shared by two lines is listed twice, which only checks it twice. A name
        // without a match adds nothing.
        for (const auto& area : solutions.at(name)) {
            const int x = area.at("cell")[0];
            const int y = area.at("cell")[1];
            for (const auto& ref : game->m_cDrawAreaManager->m_cDrawAreas) {
                if (!ref || ref->PanelPos.x != x || ref->PanelPos.y != y) continue;
                for (const auto& line : area.at("lines")) {
                    for (const auto& anchorName : line) {
                        for (const auto& anchor : ref->m_cAnchorsData) {
                            if (anchor && anchor->gameObject()->name() == anchorName.get<std::string>())
                                out.push_back(ScreenOf(anchor->Position()));
                        }
                    }
                }
            }
        }
        return out;
    }
};

TEST_P(TutorialPlacementTest, TheFingerDrawsTheSolutionFromAnchorToAnchor) {
    const int stage = GetParam();
    // Stored before Build, which sets up the stage chosen here.
    eng::PlayerPrefs::SetInt("STAGE_NUM", stage);
    Build();
    StartStageAndSettle();
    const std::vector<eng::Vector2> anchors = SolutionAnchors(stage);
    ASSERT_FALSE(anchors.empty());

    // Relies on the hint types of stages 1 to 4 having the values 1 to 4.
    objects.ui->ShowGuideTutorial(static_cast<GameUIControl::eTutorialType>(stage));
    eng::GameObject* finger = eng::GameObject::Find("DedicatedFinger");
    ASSERT_NE(finger, nullptr);
    eng::Transform* hand = finger->transform()->FindDeep("Hand");
    const char* lines[] = {"S1Line", "S2Line", "S3Line", "S4Line"};
    eng::Transform* line = eng::GameObject::Find(lines[stage - 1])->transform();

    // Starts at the largest float, so an anchor that the hand never comes near fails the limit
    // below.
    std::vector<float> nearest(anchors.size(), std::numeric_limits<float>::max());
    int mostDots = 0;
    for (int frame = 0; frame < 160; ++frame) {
        Step();
        // A hidden hand, or one below half size, does not count as touching whatever it happens to
        // lie over.
        if (!hand->gameObject()->activeInHierarchy() || hand->localScale().x < 0.5f) continue;
        const eng::Vector3 tip = hand->position();
        for (size_t i = 0; i < anchors.size(); ++i)
            nearest[i] = std::min(nearest[i], glm::length(eng::Vector2(tip.x, tip.y) - anchors[i]));
        int dots = 0;
        for (eng::Transform* dot : line->children()) dots += dot->gameObject()->activeSelf() ? 1 : 0;
        mostDots = std::max(mostDots, dots);
    }
    for (size_t i = 0; i < anchors.size(); ++i)
        EXPECT_LT(nearest[i], 4.0f) << "anchor " << i << " at " << anchors[i].x << ", " << anchors[i].y;
    EXPECT_EQ(mostDots, static_cast<int>(line->childCount()));
}

INSTANTIATE_TEST_SUITE_P(ShippedStages, TutorialPlacementTest, ::testing::Values(1, 2, 3, 4));

}  // namespace
