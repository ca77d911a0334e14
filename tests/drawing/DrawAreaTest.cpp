#include <gtest/gtest.h>

#include <algorithm>

#include "tests/drawing/DrawingTestKit.h"

namespace {

using board_test::BoardTest;
using Status = DrawArea::LineData::DrawStatus;
using eng::Vector3;
namespace T = board_test;

const nlohmann::json kAllFour = {
    {"m_cAnchorL", {true}}, {"m_cAnchorR", {true}}, {"m_cAnchorT", {true}}, {"m_cAnchorB", {true}}};

// A draw area in the middle of a 3 x 3 board, track on all four of its sides.
std::string OneCellMap(int drawTile, const nlohmann::json& mask = kAllFour) {
    return BoardTest::MapText(
        {{T::Blank, T::TB, T::Blank}, {T::LR, drawTile, T::LR}, {T::Blank, T::TB, T::Blank}}, {},
        nlohmann::json::array({mask}));
}

const nlohmann::json kAllEight = {{"m_cAnchorL", {true, true}},
                                  {"m_cAnchorR", {true, true}},
                                  {"m_cAnchorT", {true, true}},
                                  {"m_cAnchorB", {true, true}}};

// A 2 x 2 draw area with track facing all eight of its anchors.
std::string TwoByTwoMap(int drawTile, const nlohmann::json& all = kAllEight) {
    return BoardTest::MapText({{T::Blank, T::TB, T::TB, T::Blank},
                               {T::LR, drawTile, T::Covered, T::LR},
                               {T::LR, T::Covered, T::Covered, T::LR},
                               {T::Blank, T::TB, T::TB, T::Blank}},
                              {}, nlohmann::json::array({all}));
}

class DrawAreaTest : public drawing_test::DrawingTest {
protected:
    DrawArea* PlayArea(const std::string& map) {
        Play(map);
        return Area(0);
    }
    // A finished (or abandoned) line straight from anchor a to the point `to`.
    void Line(DrawArea* area, const std::string& a, const Vector3& to) {
        const Vector3 from = At(area, a);
        area->StartPos(from);
        for (int i = 1; i < 5; ++i) area->AddPos(from + (to - from) * (i / 5.0f));
        area->EndPos(to);
    }
    void Line(DrawArea* area, const std::string& a, const std::string& b) { Line(area, a, At(area, b)); }

    static std::vector<std::string> Ends(const DrawArea* area) {
        std::vector<std::string> out;
        for (const auto& line : area->_DrawLineArray)
            out.push_back(line._AnchorNameStart + "-" + line._AnchorNameEnd);
        return out;
    }
};

TEST_F(DrawAreaTest, FinishedLineRunsAnchorToAnchorAndGivesCarsItsPointsFromTheNearEnd) {
    DrawArea* area = PlayArea(OneCellMap(T::Draw1));
    ASSERT_EQ(area->m_cAnchorsData.size(), 4u);
    EXPECT_FALSE(area->IsConnect());
    Line(area, "Anchor_L0", "Anchor_R0");

    const auto& line = area->_DrawLineArray.at(0);
    EXPECT_EQ(line._DrawStatus, Status::EndDraw);
    EXPECT_TRUE(area->IsConnect());
    ASSERT_GE(line.m_cLinePoint.size(), 4u);
    const Vector3 l0 = At(area, "Anchor_L0"), r0 = At(area, "Anchor_R0");
    EXPECT_LT(glm::distance(line.m_cLinePoint.front(), l0), 1e-4f);
    EXPECT_LT(glm::distance(line.m_cLinePoint.back(), Vector3(r0.x, 0.3f, r0.z)), 1e-4f);
    for (const Vector3& p : line.m_cLinePoint) EXPECT_FLOAT_EQ(p.y, 0.3f);
    // The renderer got every point; it ends on the release point, after the anchor.
    const eng::LineRenderer* renderer = line.m_cLineRenderer.Get();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->positionCount(), static_cast<int>(line.m_cLinePoint.size()));
    EXPECT_EQ(area->_DrawLineDataList, std::vector<uint8_t>{0});

    // A car arriving at the east edge runs the line westwards.
    const auto points = area->GetAnchors(Vector3(r0.x, 0, r0.z));
    ASSERT_TRUE(points);
    EXPECT_LT(glm::distance(points->front(), Vector3(r0.x, 0.3f, r0.z)), 1e-4f);
    EXPECT_LT(glm::distance(points->back(), l0), 1e-4f);

    // Exit sides by the anchor's letter; a car 3.5 from every anchor gets nothing.
    const struct {
        const char* anchor;
        PanelData::AZIMUTH side;
    } sides[] = {{"Anchor_L0", AZIMUTH::West},
                 {"Anchor_R0", AZIMUTH::East},
                 {"Anchor_T0", AZIMUTH::North},
                 {"Anchor_B0", AZIMUTH::South}};
    for (const auto& c : sides) EXPECT_EQ(area->GetConnectAzimuth(At(area, c.anchor)), c.side) << c.anchor;
    const Vector3 away(l0.x + 3.5f, 0, l0.z);  // 3.5 from L0, more from the others
    EXPECT_FALSE(area->GetAnchors(away));
    EXPECT_EQ(area->GetConnectAzimuth(away), AZIMUTH::None);
}

TEST_F(DrawAreaTest, ReleasingOnTheStartAnchorOrOffEveryAnchorRemovesTheLine) {
    DrawArea* area = PlayArea(OneCellMap(T::Draw1));
    const Vector3 middle = area->transform()->position() + Vector3(1, 0, 1);
    Line(area, "Anchor_L0", "Anchor_L0");
    EXPECT_EQ(area->_DrawLineArray[0]._DrawStatus, Status::None);
    EXPECT_TRUE(area->_DrawLineArray[0].m_cLinePoint.empty());
    Line(area, "Anchor_T0", middle);
    EXPECT_EQ(area->_DrawLineArray[0]._DrawStatus, Status::None);
    EXPECT_EQ(area->_DrawLineArray[0].m_cLineRenderer->positionCount(), 0);
    EXPECT_FALSE(area->IsConnect());
    EXPECT_TRUE(area->_DrawLineDataList.empty());
    // Every anchor is free again and shows its range.
    for (const auto& anchor : area->m_cAnchorsData) EXPECT_TRUE(anchor->IsRangeShown()) << anchor->Name();
}

TEST_F(DrawAreaTest, TwoSlotsConnectOnlyWithTwoLinesAndATakenAnchorErasesItsLine) {
    DrawArea* area = PlayArea(OneCellMap(T::Draw1x2));
    ASSERT_EQ(area->_DrawLineArray.size(), 2u);
    Line(area, "Anchor_L0", "Anchor_T0");
    EXPECT_FALSE(area->IsConnect());
    // Taken anchors hide their ranges, free ones show them.
    EXPECT_FALSE(Anchor(area, "Anchor_L0")->IsRangeShown());
    EXPECT_TRUE(Anchor(area, "Anchor_R0")->IsRangeShown());
    Line(area, "Anchor_R0", "Anchor_B0");
    EXPECT_TRUE(area->IsConnect());
    for (const auto& anchor : area->m_cAnchorsData) EXPECT_FALSE(anchor->IsRangeShown());

    // Starting on T0 erases L0-T0 first; ending on B0 erases R0-B0.
    Line(area, "Anchor_T0", "Anchor_B0");
    EXPECT_EQ(Ends(area), (std::vector<std::string>{"Anchor_T0-Anchor_B0", "-"}));
    EXPECT_FALSE(area->IsConnect());
    EXPECT_EQ(area->_DrawLineDataList, std::vector<uint8_t>{0});
}

TEST_F(DrawAreaTest, WithEverySlotFinishedANewLineRecyclesTheOldest) {
    DrawArea* area = PlayArea(TwoByTwoMap(T::Draw2));
    ASSERT_EQ(area->m_cAnchorsData.size(), 8u);
    Line(area, "Anchor_L0", "Anchor_T0");
    Line(area, "Anchor_R0", "Anchor_B1");
    Line(area, "Anchor_L1", "Anchor_B0");
    EXPECT_EQ(Ends(area), (std::vector<std::string>{"Anchor_L1-Anchor_B0", "Anchor_R0-Anchor_B1"}));
    EXPECT_EQ(area->_DrawLineDataList, (std::vector<uint8_t>{1, 0}));
    Line(area, "Anchor_T1", "Anchor_R1");
    EXPECT_EQ(Ends(area), (std::vector<std::string>{"Anchor_L1-Anchor_B0", "Anchor_T1-Anchor_R1"}));
    EXPECT_TRUE(area->IsConnect());

    // After a reset the order follows the new lines only: slot 0 is drawn first, so it
    // is the one a third line takes.
    area->ResetDrawLine();
    EXPECT_FALSE(area->IsConnect());
    Line(area, "Anchor_L0", "Anchor_T0");
    Line(area, "Anchor_R0", "Anchor_B1");
    Line(area, "Anchor_L1", "Anchor_B0");
    EXPECT_EQ(Ends(area), (std::vector<std::string>{"Anchor_L1-Anchor_B0", "Anchor_R0-Anchor_B1"}));
}

TEST_F(DrawAreaTest, LargeAreaGivesTheExitCellOfItsAnchors) {
    DrawArea* area = PlayArea(TwoByTwoMap(T::Draw3));
    ASSERT_EQ(area->_DrawLineArray.size(), 3u);
    EXPECT_EQ(area->GetEndAnchorOffSet(At(area, "Anchor_R1")), Vector2Int(1, 1));
    EXPECT_EQ(area->GetEndAnchorOffSet(At(area, "Anchor_B0")), Vector2Int(0, 1));
    EXPECT_EQ(area->GetEndAnchorOffSet(At(area, "Anchor_T1")), Vector2Int(1, 0));
    EXPECT_EQ(area->GetConnectAzimuth(At(area, "Anchor_R1")), AZIMUTH::East);
}

TEST_F(DrawAreaTest, PointsStayInsideTheAreaAndALockedAreaIgnoresDrawing) {
    DrawArea* area = PlayArea(OneCellMap(T::Draw1));
    const Vector3 c = area->transform()->position();
    area->StartPos(At(area, "Anchor_B0"));
    area->AddPos(c + Vector3(40, 0, 70));
    area->AddPos(c + Vector3(-40, 0, -70));
    area->EndPos(c + Vector3(2, 0, 90));  // clamped onto the top edge: near T0
    const auto& line = area->_DrawLineArray[0];
    EXPECT_EQ(line._DrawStatus, Status::EndDraw);
    EXPECT_EQ(line._AnchorNameEnd, "Anchor_T0");
    for (const Vector3& p : line.m_cLinePoint) {
        EXPECT_LE(std::abs(p.x - c.x), 5.0f + 1e-4f);
        EXPECT_LE(std::abs(p.z - c.z), 5.0f + 1e-4f);
    }

    area->SetLock(true);
    Line(area, "Anchor_L0", "Anchor_R0");
    EXPECT_EQ(Ends(area), std::vector<std::string>{"Anchor_B0-Anchor_T0"});
    area->ResetDrawLine();  // unlocks and clears
    EXPECT_FALSE(area->IsLock());
    EXPECT_EQ(Ends(area), std::vector<std::string>{"-"});
}

TEST_F(DrawAreaTest, TouchRadiusComesFromTheShownMarksWorldWidth) {
    DrawArea* area = PlayArea(OneCellMap(T::Draw1));
    AnchorData* l0 = Anchor(area, "Anchor_L0");
    const Vector3 at = l0->Position();
    EXPECT_NEAR(l0->TouchRadius(), 3.6f, 1e-3f);  // 0.8 x the 4.5-wide range mark
    EXPECT_TRUE(area->IsAnchorTouch(at + Vector3(0, 0, 3.5f)));
    l0->SetRangeShown(false);
    // then 0.8 x the 2.5-wide mark, as its pulsing scales it now
    EXPECT_NEAR(l0->TouchRadius(), 2.0f * l0->_cAnchor->localScale().x, 1e-3f);
    EXPECT_FALSE(area->IsAnchorTouch(at + Vector3(0, 0, 3.5f)));
    l0->_cAnchor->SetLocalScale(Vector3(2, 2, 1));
    EXPECT_NEAR(l0->TouchRadius(), 4.0f, 1e-3f);
    l0->_cAnchor->gameObject()->SetActive(false);
    EXPECT_FLOAT_EQ(l0->TouchRadius(), 0.0f);
    EXPECT_EQ(area->GetNearAnchor(at), nullptr);
}

TEST_F(DrawAreaTest, AnchorsAndArrowsPlayTheirStatesThroughALineAndAHighlight) {
    DrawArea* area = PlayArea(OneCellMap(T::Draw1x2));
    for (const eng::LogEntry& entry : log.Entries())
        EXPECT_NE(entry.level, eng::LogLevel::Error) << entry.text;
    auto state = [&](const char* name) {
        return Anchor(area, name)->GetAnimator()->GetCurrentAnimatorStateInfo(0).name;
    };
    auto arrow = [&](const char* name) {
        return Anchor(area, name)->_ArrowAnim->GetCurrentAnimatorStateInfo(0).name;
    };
    EXPECT_EQ(state("Anchor_L0"), "loop");
    EXPECT_EQ(arrow("Anchor_L0"), "HideWait");

    area->StartPos(At(area, "Anchor_L0"));
    Step();
    EXPECT_EQ(state("Anchor_R0"), "draw");
    EXPECT_EQ(arrow("Anchor_R0"), "FadeIn");
    EXPECT_EQ(state("Anchor_L0"), "loop");  // the start anchor is taken
    Step(30);
    EXPECT_EQ(arrow("Anchor_R0"), "Wait");
    area->EndPos(At(area, "Anchor_T0"));
    Step();
    EXPECT_EQ(state("Anchor_L0"), "wait");
    EXPECT_EQ(state("Anchor_T0"), "wait");
    EXPECT_EQ(state("Anchor_R0"), "loop");
    EXPECT_EQ(arrow("Anchor_R0"), "FadeOut");
    Step(30);
    EXPECT_EQ(arrow("Anchor_R0"), "HideWait");

    // A missed touch: free anchors stand out and show their arrows until it is over.
    Tap(area->transform()->position() + Vector3(0.5f, 0, 0.5f));
    ASSERT_EQ(manager->_NoResponceTouchNum, 1);
    EXPECT_EQ(state("Anchor_R0"), "conspicuous");
    EXPECT_EQ(arrow("Anchor_R0"), "FadeIn");
    EXPECT_EQ(state("Anchor_L0"), "wait");
    Step(90);  // 1.5 s: past the 1.2 s highlight
    EXPECT_EQ(state("Anchor_R0"), "loop");
    EXPECT_EQ(arrow("Anchor_R0"), "HideWait");
}

// Masks of the wrong length: entries pair with anchors in order (L, R, T, B), anchors
// beyond the mask leave play without being destroyed, extra entries are ignored.
struct MaskCase {
    const char* name;
    bool large;  // the 2 x 2 area, else the 1 x 1 one
    nlohmann::json mask;
    std::vector<std::string> kept;
    std::vector<std::string> destroyed;
};

class DrawAreaMaskTest : public DrawAreaTest, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(DrawAreaMaskTest, KeepsTheAnchorsItsEntriesPick) {
    const MaskCase& c = GetParam();
    Play(c.large ? TwoByTwoMap(T::Draw2, c.mask) : OneCellMap(T::Draw1, c.mask));
    DrawArea* area = Area(0);
    std::vector<std::string> kept;
    for (const auto& anchor : area->m_cAnchorsData) kept.push_back(anchor->Name());
    EXPECT_EQ(kept, c.kept);
    const eng::Transform* anchors = area->_AnchorsNode.Get();
    for (const char* name : {"Anchor_L0", "Anchor_L1", "Anchor_R0", "Anchor_R1", "Anchor_T0", "Anchor_T1",
                             "Anchor_B0", "Anchor_B1"}) {
        const bool destroyed = std::count(c.destroyed.begin(), c.destroyed.end(), name) > 0;
        const eng::Transform* node = anchors->Find(name);
        if (!c.large && name[8] == '1') continue;
        EXPECT_EQ(node == nullptr, destroyed) << name;
        const bool inPlay = std::count(kept.begin(), kept.end(), name) > 0;
        if (node) {
            EXPECT_EQ(node->gameObject()->activeSelf(), inPlay) << name;
        }
    }
    // The kept anchors still draw.
    const size_t slots = area->_DrawLineArray.size();
    if (kept.size() >= 2 * slots) {
        for (size_t i = 0; i < slots; ++i) Line(area, kept[2 * i], kept[2 * i + 1]);
        EXPECT_TRUE(area->IsConnect());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Masks, DrawAreaMaskTest,
    ::testing::Values(
        MaskCase{
            "Exact",
            false,
            {{"m_cAnchorL", {true}}, {"m_cAnchorR", {false}}, {"m_cAnchorT", {true}}, {"m_cAnchorB", {true}}},
            {"Anchor_L0", "Anchor_T0", "Anchor_B0"},
            {"Anchor_R0"}},
        // A 1 x 1 mask on a 2 x 2 area: its four entries reach L0 to R1 only.
        MaskCase{"Shorter", true, kAllFour, {"Anchor_L0", "Anchor_L1", "Anchor_R0", "Anchor_R1"}, {}},
        MaskCase{"Longer",
                 false,
                 {{"m_cAnchorL", {true, false}},
                  {"m_cAnchorR", {true, true}},
                  {"m_cAnchorT", {true}},
                  {"m_cAnchorB", {true}}},
                 {"Anchor_L0", "Anchor_T0", "Anchor_B0"},
                 {"Anchor_R0"}},
        MaskCase{"Empty", false, nlohmann::json::object(), {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
