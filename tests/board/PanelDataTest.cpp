/*
 * Checks how a tile answers the questions a train asks of it: on which side of the tile a point
 * lies, and along which points the track runs from there. Most tests place a catalogue tile, let
 * InitSetting collect its anchors as world positions, and then query it by point, by heading or by
 * direction. Where a tile has no fitting track, the lookups must return an empty result.
 */
#include "src/board/PanelData.h"

#include "src/board/TileBuilder.h"
#include "tests/board/BoardTestKit.h"

namespace {

using board_test::BoardTest;
using eng::LogLevel;
using eng::Vector3;
using AZ = PanelData::AZIMUTH;
using VECT = PanelData::VECT;

// A catalogue tile placed at `position` and set up as the board would.
class PanelTest : public BoardTest {
protected:
    // The position has to be set before InitSetting, which stores the anchor points in world
    // space. An unknown name records a test failure and returns null.
    PanelData* Place(const std::string& name, const Vector3& position = Vector3(0, 0, 0)) {
        const TileCatalogue* catalogue = TileCatalogue::Shared();
        const TileCatalogue::Tile* tile = catalogue ? catalogue->Find(name) : nullptr;
        if (!tile) {
            ADD_FAILURE() << "no tile " << name;
            return nullptr;
        }
        eng::GameObject* object = eng::Instantiate(TileBuilder::MakePrefab(*tile));
        object->transform()->SetPosition(position);
        PanelData* panel = object->GetComponent<PanelData>();
        panel->InitSetting(nullptr);
        return panel;
    }
};

// The position is relative to the tile's centre; the test adds the tile's own position for the
// moved one.
struct AzimuthCase {
    Vector3 position;
    AZ expected;
};

class AzimuthTest : public PanelTest, public ::testing::WithParamInterface<AzimuthCase> {};

TEST_P(AzimuthTest, SideOfAPointSeenFromTheCentre) {
    PanelData* tile = Place("Panel_TB");
    EXPECT_EQ(tile->GetConnectAzimuth(GetParam().position), GetParam().expected);
    // The same around a tile elsewhere.
    PanelData* moved = Place("Panel_LR", Vector3(30, 0, -70));
    EXPECT_EQ(moved->GetConnectAzimuth(GetParam().position + Vector3(30, 0, -70)), GetParam().expected);
}

// The angle runs from north through west, south and east, and each quarter includes its lower
// bound: West from 45, South from 135, East from 225, North from 315 round to 45. So (5, 0, 5) at
// 315 is North, while (5, 0, 4.99) falls just short of it and is East.
INSTANTIATE_TEST_SUITE_P(
    Table, AzimuthTest,
    ::testing::Values(AzimuthCase{{5, 0, 0}, AZ::East}, AzimuthCase{{-5, 0, 0}, AZ::West},
                      AzimuthCase{{0, 0, 5}, AZ::North}, AzimuthCase{{0, 0, -5}, AZ::South},
                      AzimuthCase{{5, 0, 5}, AZ::North},    // 315
                      AzimuthCase{{5, 0, -5}, AZ::East},    // 225
                      AzimuthCase{{-5, 0, -5}, AZ::South},  // 135
                      AzimuthCase{{-5, 0, 5}, AZ::West},    // 45
                      AzimuthCase{{0, 0, 0}, AZ::North},    // no direction at all
                      AzimuthCase{{0.01f, 0, 5}, AZ::North}, AzimuthCase{{5, 0, 4.99f}, AZ::East},
                      AzimuthCase{{-4.99f, 0, -5}, AZ::South}));

TEST_F(PanelTest, LargeTilesMeasureFromTheirCentre) {
    PanelData* large = Place("Large_RT");
    // The north exit of the placing cell lies west of the tile's centre (5, 0, -5).
    EXPECT_EQ(large->GetConnectAzimuth(Vector3(0, 0, 5)), AZ::North);
    // Less the centre this is (10, 0, -5), which is further east than south.
    EXPECT_EQ(large->GetConnectAzimuth(Vector3(15, 0, -10)), AZ::East);
    // Measured from the placing cell it would be West.
    EXPECT_EQ(PanelData::AzimuthOf(Vector3(-5, 0, 0)), AZ::West);
    EXPECT_EQ(large->GetConnectAzimuth(Vector3(-5, 0, 0)), AZ::West);
    // Less the centre this is (-5, 0, -10), so South wins although the point also lies to the
    // west.
    EXPECT_EQ(large->GetConnectAzimuth(Vector3(0, 0, -15)), AZ::South);
}

// The number in a child's name decides the slot and the count of children decides the array's
// size, so the order of creation does not matter. Anchor_2 is made first, at x = 1, and ends up in
// slot 2.
TEST_F(PanelTest, TracksAreCollectedByAnchorIndex) {
    eng::GameObject* tileObject = eng::GameObject::Create("Custom_TB");
    PanelData* tile = tileObject->AddComponent<PanelData>();
    eng::GameObject* anchors = eng::GameObject::Create("Anchors", tileObject->transform());
    eng::GameObject* group = eng::GameObject::Create("Track_TB", anchors->transform());
    const char* names[] = {"Anchor_2", "Anchor_0", "Anchor_1", "Anchor_9", "Anchor_x", "Other"};
    for (int i = 0; i < 6; ++i) {
        eng::GameObject* child = eng::GameObject::Create(names[i], group->transform());
        child->transform()->SetLocalPosition(Vector3(static_cast<float>(i + 1), 0, 0));
    }
    // A group without children still takes up an entry in the road array.
    eng::GameObject::Create("Empty", anchors->transform());
    tileObject->transform()->SetPosition(Vector3(100, 0, 0));
    // The tile is built by hand here, so the node must be set before InitSetting looks for tracks
    // under it.
    tile->_AnchorsNode = anchors->transform();
    tile->InitSetting(nullptr);

    EXPECT_TRUE(tile->InitEndFlg());
    ASSERT_EQ(tile->GetRoadAnchorArray().size(), 2u);
    const RoadAnchorData& track = tile->GetRoadAnchorArray()[0];
    EXPECT_EQ(track._AnchorParent.Get(), group->transform());
    // Six children, so six points; indices 9 and the unnamed ones leave (0, 0, 0).
    ASSERT_EQ(track._AnchoerPoses.size(), 6u);
    // Anchor_0 was the second child, at local x = 2, and the tile stands at x = 100.
    EXPECT_EQ(track._AnchoerPoses[0], Vector3(102, 0, 0));
    EXPECT_EQ(track._AnchoerPoses[1], Vector3(103, 0, 0));
    EXPECT_EQ(track._AnchoerPoses[2], Vector3(101, 0, 0));
    EXPECT_EQ(track._AnchoerPoses[3], Vector3(0, 0, 0));
    // A group without anchors has no parent and no points.
    EXPECT_FALSE(tile->GetRoadAnchorArray()[1]._AnchorParent);
    EXPECT_TRUE(tile->GetRoadAnchorArray()[1]._AnchoerPoses.empty());
}

// The track of Panel_TB is stored from north to south. Start keeps that order and End reverses it,
// so a train always gets its points in the order it passes them.
TEST_F(PanelTest, OrientationRunsFromTheNearerEnd) {
    PanelData* tile = Place("Panel_TB");
    const PanelData::Points& points = tile->GetRoadAnchorArray()[0]._AnchoerPoses;
    EXPECT_EQ(tile->GetVect(Vector3(0, 0, 4)), VECT::Start);
    EXPECT_EQ(tile->GetVect(Vector3(0, 0, -4)), VECT::End);
    // Equally far from both ends: from the first.
    EXPECT_EQ(tile->GetVect(Vector3(3, 0, 0)), VECT::Start);
    EXPECT_EQ(tile->GetAnchors(VECT::End, points).front(), points.back());
    EXPECT_EQ(tile->GetAnchors(VECT::Start, points), points);
    // A value outside the enum gives as many points as the track has, all of them zero.
    EXPECT_EQ(tile->GetAnchors(static_cast<VECT>(7), points),
              PanelData::Points(points.size(), Vector3(0, 0, 0)));
    const auto fromSouth = tile->GetAnchors(Vector3(0, 0, -5));
    ASSERT_TRUE(fromSouth);
    EXPECT_EQ(fromSouth->front(), Vector3(0, 0, -5));
}

// The tile stands away from the origin, so the points must come back in world coordinates, running
// from the side of arrival to the opposite one.
TEST_F(PanelTest, ACrossingKeepsTheCarGoingStraight) {
    PanelData* cross = Place("Panel_Cross", Vector3(20, 0, 10));
    // Arriving from the south, travelling north: the north-south track from its south end.
    const auto north = cross->GetAnchors(Vector3(20, 0, 5), AZ::North);
    ASSERT_TRUE(north);
    EXPECT_EQ(north->front(), Vector3(20, 0, 5));
    EXPECT_EQ(north->back(), Vector3(20, 0, 15));
    // Arriving from the east, travelling west.
    const auto west = cross->GetAnchors(Vector3(25, 0, 10), AZ::West);
    ASSERT_TRUE(west);
    EXPECT_EQ(west->front(), Vector3(25, 0, 10));
    EXPECT_EQ(west->back(), Vector3(15, 0, 10));
}

// With no track along the heading, the tile falls back on the track end nearest to the point,
// within a limit of 3.0. The ends of this curve are (5, 0, 0) and (0, 0, 5), and a train may enter
// at either.
TEST_F(PanelTest, CurvesAreFoundByDistance) {
    PanelData* curve = Place("Panel_RT");
    // Entering from the east while travelling west: no east-west track, so the nearest.
    const auto points = curve->GetAnchors(Vector3(5, 0, 0), AZ::West);
    ASSERT_TRUE(points);
    EXPECT_EQ(points->front(), Vector3(5, 0, 0));
    EXPECT_EQ(points->back(), Vector3(0, 0, 5));
    const auto fromNorth = curve->GetAnchors(Vector3(0, 0, 5), AZ::South);
    ASSERT_TRUE(fromNorth);
    EXPECT_EQ(fromNorth->front(), Vector3(0, 0, 5));
    // From the west side, where the curve has no track: nothing within 3.0.
    EXPECT_FALSE(curve->GetAnchors(Vector3(-5, 0, 0), AZ::East));
    // From the south side the nearer end is about 7.07 away, well past the limit.
    EXPECT_FALSE(curve->GetAnchors(Vector3(0, 0, -5), AZ::North));
    // A straight entered across its track: nothing either.
    PanelData* straight = Place("Panel_LR");
    EXPECT_FALSE(straight->GetAnchors(Vector3(0, 0, -5), AZ::North));
    // Without a heading, the distance alone has to find the track.
    EXPECT_TRUE(curve->GetAnchors(Vector3(5, 0, 0), AZ::None).has_value());
}

// The log is cleared before each of the first two lookups, so each has to name the tile in an
// error of its own.
TEST_F(PanelTest, BlankTilesHaveNoTrackAndSaySo) {
    PanelData* blank = Place("Panel_Brank");
    log.Clear();
    EXPECT_FALSE(blank->GetAnchors(Vector3(0, 0, 5), AZ::South));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Panel_Brank"));
    log.Clear();
    EXPECT_FALSE(blank->GetAnchors(Vector3(0, 0, 5)));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Panel_Brank"));
    EXPECT_FALSE(blank->GetAnchors(VECT::Start));
    // Having no track does not count as unfinished setup.
    EXPECT_TRUE(blank->InitEndFlg());
}

// Both ends of the loop lie beside its placing cell, on the north and west sides.
// GetConnectAzimuth must still give each end its proper side when measuring from the centre of the
// whole tile.
TEST_F(PanelTest, TheLoopLeavesWhereItCameIn) {
    PanelData* loop = Place("Large3x3_Loop");
    const auto fromNorth = loop->GetAnchors(Vector3(0, 0, 5), AZ::South);
    ASSERT_TRUE(fromNorth);
    EXPECT_EQ(fromNorth->front(), Vector3(0, 0, 5));
    EXPECT_EQ(fromNorth->back(), Vector3(-5, 0, 0));
    EXPECT_EQ(loop->GetConnectAzimuth(fromNorth->back()), AZ::West);
    EXPECT_EQ(loop->GetConnectAzimuth(fromNorth->front()), AZ::North);
}

}  // namespace
