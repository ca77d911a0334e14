#include <gtest/gtest.h>

#include <fstream>

#include "engine/storage/PlayerPrefs.h"
#include "tests/drawing/DrawingTestKit.h"

namespace {

// Shipped stages played headless with the finger: every line of the stage's known
// solution is drawn by touches at the screen points of its anchors, seen through a
// slanted perspective camera, so the manager's own ray cast decides everything.
class ShippedStageDrawingTest : public drawing_test::DrawingTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        UseAssets(board_test::ShippedAssets());
    }
};

TEST_P(ShippedStageDrawingTest, DrawingTheSolutionConnectsEveryArea) {
    const std::string name = StageManager::StageName(GetParam());
    std::ifstream file(std::filesystem::path(__FILE__).parent_path().parent_path() / "board" /
                       "ShippedSolutions.json");
    const nlohmann::json solutions = nlohmann::json::parse(file);
    ASSERT_TRUE(solutions.contains(name));

    eng::PlayerPrefs::SetInt("STAGE_NUM", GetParam());
    MakeBoard()->InitSetting();
    ASSERT_EQ(board->PlayStageName, name);
    SetUpDrawing();
    ASSERT_EQ(manager->m_cDrawAreas.size(), solutions[name].size());

    for (const nlohmann::json& entry : solutions[name]) {
        const PanelData* tile = board->GetData(entry["cell"][0].get<int>(), entry["cell"][1].get<int>());
        const auto* area = dynamic_cast<const DrawArea*>(tile);
        ASSERT_NE(area, nullptr) << entry.dump();
        EXPECT_FALSE(area->IsConnect());
        for (const nlohmann::json& line : entry["lines"]) {
            ASSERT_NE(Anchor(area, line[0]), nullptr) << line[0] << " was hidden on " << entry.dump();
            ASSERT_NE(Anchor(area, line[1]), nullptr) << line[1] << " was hidden on " << entry.dump();
            Stroke(At(area, line[0]), At(area, line[1]));
        }
        EXPECT_TRUE(area->IsConnect()) << entry.dump();
    }
    EXPECT_TRUE(manager->IsAllConnect());
    // A car entering at a line's first anchor gets the line from that end.
    const nlohmann::json& entry = solutions[name][0];
    auto* area =
        dynamic_cast<DrawArea*>(board->GetData(entry["cell"][0].get<int>(), entry["cell"][1].get<int>()));
    const eng::Vector3 enter = At(area, entry["lines"][0][0]);
    const auto points = area->GetAnchors(eng::Vector3(enter.x, 0, enter.z));
    ASSERT_TRUE(points);
    EXPECT_LT(
        glm::distance(eng::Vector2(points->front().x, points->front().z), eng::Vector2(enter.x, enter.z)),
        1e-3f);
}

// Every shipped stage with a known solution, among them 1x1 areas (Stage01), two-slot
// areas (Stage05) and 2x2 areas with several slots (Stage09 on).
std::vector<int> ShippedNumbers() {
    std::ifstream file(std::filesystem::path(__FILE__).parent_path().parent_path() / "board" /
                       "ShippedSolutions.json");
    const nlohmann::json solutions = nlohmann::json::parse(file);
    std::vector<int> numbers;
    for (auto it = solutions.begin(); it != solutions.end(); ++it)
        numbers.push_back(std::stoi(it.key().substr(5)));
    return numbers;
}

INSTANTIATE_TEST_SUITE_P(Shipped, ShippedStageDrawingTest, ::testing::ValuesIn(ShippedNumbers()),
                         [](const auto& info) { return StageManager::StageName(info.param); });

}  // namespace
