/*
 * Builds small layouts from plain elements and compares where the children end up with positions
 * worked out by hand. Each test sets up the group and its children, calls Step once, and only then
 * reads sizes and corners. Expected positions are in canvas space with y pointing up, so a lower
 * row has a smaller y.
 */
#include <gtest/gtest.h>

#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using eng::RectTransform;
using eng::UiBuilder;
using eng::Vector2;
using eng::Vector3;

class LayoutGroupTest : public test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = UiBuilder::CreateCanvas("Canvas");
    }
    eng::Canvas* canvas = nullptr;
};

TEST_F(LayoutGroupTest, GridFillsColumnsOfTwoAndTheFitterSizesTheStrip) {
    // A strip anchored at the canvas's left edge; tiles in columns of two, 198 apart.
    eng::GameObject* strip = UiBuilder::CreateElement("Strip", canvas->transform(), Vector2(0, 378));
    RectTransform* srt = strip->GetComponent<RectTransform>();
    // Anchors and pivot at the middle of the left edge keep that edge at x = 0 while the fitter
    // widens the strip from 0. The height of 378 holds two tiles and one gap: 2 x 180 + 18.
    srt->SetAnchors(Vector2(0, 0.5f), Vector2(0, 0.5f));
    srt->SetPivot(Vector2(0, 0.5f));
    auto* grid = strip->AddComponent<eng::GridLayoutGroup>();
    grid->SetCellSize(Vector2(180, 180));
    grid->SetSpacing(Vector2(18, 18));
    // Tiles go down a column before the next column starts, so with two rows seven tiles fill
    // columns of 2, 2, 2 and 1.
    grid->SetStartAxis(eng::GridLayoutGroup::Axis::Vertical);
    grid->SetConstraint(eng::GridLayoutGroup::Constraint::FixedRowCount);
    grid->SetConstraintCount(2);
    strip->AddComponent<eng::ContentSizeFitter>()->SetHorizontalFit(
        eng::ContentSizeFitter::FitMode::PreferredSize);
    std::vector<eng::GameObject*> tiles;
    for (int i = 0; i < 7; ++i)
        tiles.push_back(UiBuilder::CreateElement("Tile" + std::to_string(i + 1), strip->transform()));
    eng::GameObject* inactive = UiBuilder::CreateElement("Off", strip->transform());
    inactive->SetActive(false);
    Step();

    EXPECT_FLOAT_EQ(srt->rect().width, 4 * 180 + 3 * 18);
    // Corner 1 is the top left one; corner 0, used in the next test, is the bottom left.
    auto corner = [](eng::GameObject* go) { return go->GetComponent<RectTransform>()->GetWorldCorners()[1]; };
    // Tile 1 top-left at the strip's top-left; tile 2 below it; tile 3 one column on.
    EXPECT_EQ(corner(tiles[0]), Vector3(0, 640 + 189, 0));
    EXPECT_EQ(corner(tiles[1]), Vector3(0, 640 + 189 - 198, 0));
    EXPECT_EQ(corner(tiles[2]), Vector3(198, 640 + 189, 0));
    // Tile 7 has index 6, so it opens the fourth column: three steps of 180 + 18 to the right.
    EXPECT_EQ(corner(tiles[6]), Vector3(3 * 198, 640 + 189, 0));
    EXPECT_EQ(tiles[6]->GetComponent<RectTransform>()->rect().size(), Vector2(180, 180));
}

TEST_F(LayoutGroupTest, VerticalGroupStacksChildrenAndCentresTheBlock) {
    eng::GameObject* column = UiBuilder::CreateElement("Column", canvas->transform(), Vector2(200, 300));
    auto* group = column->AddComponent<eng::VerticalLayoutGroup>();
    group->SetSpacing(10);
    group->SetChildAlignment(eng::TextAnchor::MiddleCenter);
    // With two gaps of 10 the rows make a block of 50 + 100 + 50 + 20 = 220.
    const float heights[3] = {50, 100, 50};
    std::vector<RectTransform*> rows;
    for (float h : heights)
        rows.push_back(
            RectTransform::Of(UiBuilder::CreateElement("Row", column->transform(), Vector2(100, h))));
    Step();
    // Block of 220 in 300: 40 free above. Column top at 640 + 150.
    EXPECT_EQ(rows[0]->GetWorldCorners()[1], Vector3(310, 790 - 40, 0));
    // Below the 40 free come the first row's 50 and a gap of 10. Rows 100 wide in a column of 200
    // starting at x = 260 begin at 310.
    EXPECT_EQ(rows[1]->GetWorldCorners()[1], Vector3(310, 790 - 100, 0));
    // The last row's bottom is 40 + 220 below the column's top.
    EXPECT_EQ(rows[2]->GetWorldCorners()[0], Vector3(310, 790 - 260, 0));
    // Across, the widest child counts, not the sum; upwards, rows and gaps add up.
    EXPECT_EQ(group->PreferredSize(), Vector2(100, 220));
}

}  // namespace
