/*
 * Checks the shipped tile catalogue against hand-written expectations, then the prefabs built from
 * it, and finally feeds malformed JSON to the catalogue parser. The geometry tests share one
 * layout: a cell is 10 units wide, cell (0, 0) is centred on the origin, x grows to the east and z
 * grows to the north, so rows further south have negative z. Names are tested because the game
 * searches them for markers, and track ends, exits and anchors are tested because neighbouring
 * tiles have to meet at the same edge points.
 */
#include "src/board/TileCatalogue.h"

#include <cmath>
#include <set>

#include "src/board/TileBuilder.h"
#include "tests/board/BoardTestKit.h"

namespace {

using board_test::BoardTest;
using eng::Vector3;

// These are looked for as plain substrings, so one name can match several: "Panel_Brank" contains
// both itself and "Brank".
const char* const kMarkers[] = {"TB", "LR", "RT", "RB", "LT", "LB", "Cross", "Draw", "Panel_Brank", "Brank"};

// Row i is compared with catalogue tile i, so adding, removing or moving a tile in the catalogue
// needs the same change here.
struct Expected {
    const char* name;
    std::set<std::string> markers;  // exactly the marker texts the name contains
    // Cells along one side, so 3 stands for a 3x3 tile.
    int size;
};

// Every tile, in "MapData" order, with the markers the game's name tests will find in it.
const Expected kTiles[] = {
    {"Panel_Brank", {"Panel_Brank", "Brank"}, 1},
    {"Panel_TB", {"TB"}, 1},
    {"Panel_LR", {"LR"}, 1},
    {"Panel_RT", {"RT"}, 1},
    {"Panel_RB", {"RB"}, 1},
    {"Panel_LT", {"LT"}, 1},
    {"Panel_LB", {"LB"}, 1},
    {"Panel_Cross", {"Cross"}, 1},
    {"Draw_1x1_1Line", {"Draw"}, 1},
    {"Draw_1x1_2Line", {"Draw"}, 1},
    {"Draw_2x2_2Line", {"Draw"}, 2},
    {"Draw_2x2_3Line", {"Draw"}, 2},
    {"Large_RT", {"RT"}, 2},
    {"Large_RB", {"RB"}, 2},
    {"Large_LT", {"LT"}, 2},
    {"Large_LB", {"LB"}, 2},
    {"Large3x3_Loop", {}, 3},
    {"Large3x3_Loop_NE", {}, 3},
    {"Large3x3_Loop_SE", {}, 3},
    {"Large3x3_Loop_SW", {}, 3},
    {"Large4x4_RT", {"RT"}, 4},
    {"Large4x4_RB", {"RB"}, 4},
    {"Large4x4_LT", {"LT"}, 4},
    {"Large4x4_LB", {"LB"}, 4},
};

class CatalogueTest : public BoardTest {
protected:
    const TileCatalogue& Catalogue() {
        const TileCatalogue* catalogue = TileCatalogue::Shared();
        // GoogleTest's ASSERT macros need a void function, and this one returns a reference, so a
        // failed load ends the test by throwing.
        if (!catalogue) throw std::runtime_error("the shipped catalogue does not load");
        return *catalogue;
    }
};

TEST_F(CatalogueTest, NamesCarryExactlyTheirOwnMarkers) {
    const TileCatalogue& catalogue = Catalogue();
    // The loop below indexes the catalogue by the expected table, so a different size has to stop
    // the test before it reads past the end.
    ASSERT_EQ(catalogue.tiles.size(), std::size(kTiles));
    for (size_t i = 0; i < std::size(kTiles); ++i) {
        const TileCatalogue::Tile& tile = catalogue.tiles[i];
        EXPECT_EQ(tile.name, kTiles[i].name) << "index " << i;
        EXPECT_EQ(tile.size, kTiles[i].size) << tile.name;
        std::set<std::string> found;
        for (const char* marker : kMarkers) {
            if (tile.name.find(marker) != std::string::npos) found.insert(marker);
        }
        // Comparing whole sets catches an extra marker as well as a missing one.
        EXPECT_EQ(found, kTiles[i].markers) << tile.name;
        // The draw area type and the "Draw" marker have to agree in both directions: neither may
        // occur without the other.
        EXPECT_EQ(tile.type == PanelBreed::ePanelType::DrawArea, kTiles[i].markers.count("Draw") == 1)
            << tile.name;
        for (const TileCatalogue::Track& track : tile.tracks) {
            // Only straights may look like straights to a crossing's track choice.
            const bool northSouth =
                track.name.find("TB") != std::string::npos || track.name.find("BT") != std::string::npos;
            const bool eastWest =
                track.name.find("LR") != std::string::npos || track.name.find("RL") != std::string::npos;
            // The equality works both ways. "Track_TB" must be found as a straight, while a name
            // such as "Track_TB2" or "Track_BT" fails because it contains a marker without being
            // the exact name.
            EXPECT_EQ(northSouth, track.name == "Track_TB") << tile.name << " " << track.name;
            EXPECT_EQ(eastWest, track.name == "Track_LR") << tile.name << " " << track.name;
        }
    }
}

// Is p the midpoint of an outer edge of a tile of `size` cells?
bool OnOuterEdgeMidpoint(const Vector3& p, int size) {
    // Cell centres lie at 0, 10, 20 and so on, and a tile reaches 5 past its last centre: far is 5
    // for size 1, 15 for size 2 and 35 for size 4. The near edges are always at x = -5 and z = 5.
    const float far = size * 10.0f - 5.0f;
    // Accepts multiples of 10 from 0 up to the last cell. With size 2, 0 and 10 pass, 5 fails
    // because the nearest centre is 5 away, and 20 fails because k = 2 is not below the size.
    auto onCellCentre = [size](float v) {
        const float k = std::round(v / 10.0f);
        return std::abs(v - k * 10.0f) < 1e-4f && k >= 0 && k < size;
    };
    // On a west or east edge the position along the edge is z, negated because rows run towards
    // negative z. For size 2, (15, 0, -10) lies on the east edge, and 10 is the centre of row 1.
    if (std::abs(p.x + 5) < 1e-4f || std::abs(p.x - far) < 1e-4f) return onCellCentre(-p.z);
    if (std::abs(p.z - 5) < 1e-4f || std::abs(p.z + far) < 1e-4f) return onCellCentre(p.x);
    return false;
}

TEST_F(CatalogueTest, TracksMeetTheirNeighboursAtEdgeMidpoints) {
    for (const TileCatalogue::Tile& tile : Catalogue().tiles) {
        for (const TileCatalogue::Track& track : tile.tracks) {
            const auto& p = track.points;
            // front() and back() below need a point to exist, and a track needs two to have a
            // direction.
            ASSERT_GE(p.size(), 2u) << tile.name;
            EXPECT_TRUE(OnOuterEdgeMidpoint(p.front(), tile.size)) << tile.name << " first point";
            EXPECT_TRUE(OnOuterEdgeMidpoint(p.back(), tile.size)) << tile.name << " last point";
            for (size_t i = 0; i < p.size(); ++i) {
                EXPECT_EQ(p[i].y, 0.0f) << tile.name;
                if (i == 0) continue;
                // Points have to be roughly 1 unit apart. A straight across one cell covers 10
                // units, which 11 points split into steps of 1. The lower bound also rejects a
                // point that is listed twice.
                const float step = glm::distance(p[i - 1], p[i]);
                EXPECT_GT(step, 0.8f) << tile.name << " point " << i;
                EXPECT_LT(step, 1.25f) << tile.name << " point " << i;
            }
            if (track.name == "Track_TB") {
                // North is positive z, so z has to fall from the first point to the last.
                EXPECT_GT(p.front().z, p.back().z) << tile.name << " runs north to south";
            }
            if (track.name == "Track_LR") {
                EXPECT_LT(p.front().x, p.back().x) << tile.name << " runs west to east";
            }
        }
    }
}

// A car entering through an edge where no track ends must find no track within 3.0,
// or it would pick one up from the wrong side.
TEST_F(CatalogueTest, NoTrackPassesNearAnEdgeItDoesNotUse) {
    for (const TileCatalogue::Tile& tile : Catalogue().tiles) {
        std::vector<Vector3> midpoints;
        // Each k adds one midpoint per side, in the order west, east, north, south. For size 2 and
        // k = 1 these are (-5, 0, -10), (15, 0, -10), (10, 0, 5) and (10, 0, -15).
        for (int k = 0; k < tile.size; ++k) {
            const float along = k * 10.0f, far = tile.size * 10.0f - 5.0f;
            midpoints.insert(midpoints.end(), {Vector3(-5, 0, -along), Vector3(far, 0, -along),
                                               Vector3(along, 0, 5), Vector3(along, 0, -far)});
        }
        for (const Vector3& m : midpoints) {
            bool isEnd = false;
            for (const auto& track : tile.tracks) {
                isEnd = isEnd || glm::distance(track.points.front(), m) < 1e-4f ||
                        glm::distance(track.points.back(), m) < 1e-4f;
            }
            // An edge that some track uses is skipped for all tracks of the tile, even those that
            // end elsewhere.
            if (isEnd) continue;
            for (const auto& track : tile.tracks) {
                for (const Vector3& q : track.points) {
                    // The distance is taken to the stored points, not to the lines between them.
                    // As the steps stay below 1.25, such a line can come only slightly closer than
                    // its points.
                    EXPECT_GT(glm::distance(q, m), 3.0f)
                        << tile.name << " near (" << m.x << ", " << m.z << ")";
                }
            }
        }
    }
}

// Builds each large road tile and checks that both ends of its track have a matching exit, with
// the right side and the right cell. Single cells and draw areas are skipped.
TEST_F(CatalogueTest, LargeTilesListAnExitForEverySideTheyLeaveBy) {
    for (const TileCatalogue::Tile& tile : Catalogue().tiles) {
        if (tile.size < 2 || tile.type != PanelBreed::ePanelType::Panel) continue;
        eng::GameObject* object = eng::Instantiate(TileBuilder::MakePrefab(tile));
        PanelData* panel = object->GetComponent<PanelData>();
        panel->InitSetting(nullptr);
        // The next line reads element 0, and the test expects one track with two ends, hence one
        // anchor array and two exits.
        ASSERT_EQ(panel->GetRoadAnchorArray().size(), 1u) << tile.name;
        const auto& points = panel->GetRoadAnchorArray()[0]._AnchoerPoses;
        ASSERT_EQ(panel->GetPanelMoveOffSet().size(), 2u) << tile.name;
        for (const Vector3& end : {points.front(), points.back()}) {
            // The side is worked out from the end point and then used to look up the exit, so the
            // order in which the catalogue lists exits does not matter.
            const PanelData::AZIMUTH side = panel->GetConnectAzimuth(end);
            const BigPanelData* exit = nullptr;
            for (const BigPanelData& e : panel->GetPanelMoveOffSet()) {
                if (e._ApproachAzi == side) exit = &e;
            }
            ASSERT_NE(exit, nullptr) << tile.name << " has no exit " << AzimuthName(side);
            // The exit cell is the one whose edge the end point lies on.
            const Vector3 cellCentre(exit->_OffsetNum.x * 10.0f, 0, -exit->_OffsetNum.y * 10.0f);
            // An edge midpoint is 5 from the centre of its own cell. For the end (15, 0, -10),
            // cell (1, 1) is 5 away but cell (1, 0) is about 11.2 away, so a wrong offset fails.
            EXPECT_NEAR(glm::distance(end, cellCentre), 5.0f, 1e-4f) << tile.name;
            // The distance alone would accept any of the cell's four edges, so the direction is
            // compared too.
            EXPECT_EQ(PanelData::AzimuthOf(end - cellCentre), side) << tile.name;
        }
    }
}

TEST_F(CatalogueTest, DrawAreasHaveAnchorsOnEveryBoundaryCellSide) {
    // A draw area that is not listed here makes at() throw, which fails the test, so a new one has
    // to be added with its slot count.
    const std::map<std::string, int> slots = {
        {"Draw_1x1_1Line", 1}, {"Draw_1x1_2Line", 2}, {"Draw_2x2_2Line", 2}, {"Draw_2x2_3Line", 3}};
    for (const TileCatalogue::Tile& tile : Catalogue().tiles) {
        if (tile.type != PanelBreed::ePanelType::DrawArea) continue;
        EXPECT_EQ(tile.slots, slots.at(tile.name));
        // Four sides with one anchor per cell. This also keeps i / tile.size below 4 when it
        // indexes the side letters.
        ASSERT_EQ(tile.anchors.size(), 4u * tile.size) << tile.name;
        const std::string order = "LRTB";
        for (size_t i = 0; i < tile.anchors.size(); ++i) {
            const TileCatalogue::Anchor& anchor = tile.anchors[i];
            // Character 7 is the one right after "Anchor_". For size 2, anchors 0 and 1 must be L,
            // 2 and 3 R, 4 and 5 T, 6 and 7 B.
            EXPECT_EQ(anchor.name[7], order[i / tile.size]) << tile.name << " " << anchor.name;
            EXPECT_TRUE(OnOuterEdgeMidpoint(anchor.position, tile.size)) << tile.name << " " << anchor.name;
            const Vector3 cellCentre(anchor.offset.x * 10.0f, 0, -anchor.offset.y * 10.0f);
            EXPECT_NEAR(glm::distance(anchor.position, cellCentre), 5.0f, 1e-4f)
                << tile.name << " " << anchor.name;
        }
    }
}

TEST_F(CatalogueTest, BuiltTilesHaveTheNodesTheBoardReadsAndAreRegistered) {
    const auto prefab = eng::Resources::LoadPrefab("Prefabs/MainGame/Panel/Panel_TB");
    ASSERT_TRUE(prefab);
    eng::GameObject* tile = eng::Instantiate(*prefab);
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->name(), "Panel_TB");
    const eng::Transform* group = tile->transform()->Find("Anchors/Track_TB");
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->childCount(), 11);
    // Ten steps from the north edge at z = 5 lead to the south edge at z = -5.
    EXPECT_EQ(group->Find("Anchor_10")->localPosition(), Vector3(0, 0, -5));
    // The component has to refer to the node inside this instance, not to one in the prefab it was
    // made from.
    EXPECT_EQ(tile->GetComponent<PanelData>()->_AnchorsNode.Get(), tile->transform()->Find("Anchors"));

    eng::GameObject* large = eng::Instantiate(*eng::Resources::LoadPrefab("Prefabs/MainGame/Panel/Large_LB"));
    const PanelData* panel = large->GetComponent<PanelData>();
    ASSERT_TRUE(panel->offsetPos2x2);
    // The centres of a 2x2 tile's cells lie at 0 and 10, so the middle of the whole tile is 5 east
    // and 5 south of the origin.
    EXPECT_EQ(panel->offsetPos2x2->localPosition(), Vector3(5, 0, -5));
    EXPECT_EQ(panel->GetPanelBreed().GetPanelSize(), PanelBreed::ePanelSize::Size_2x2);

    // Earlier entries are dropped so that the count below covers the failed load alone.
    log.Clear();
    EXPECT_FALSE(eng::Resources::LoadPrefab("Prefabs/MainGame/Panel/Panel_Nothing"));
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 1);
    EXPECT_EQ(TileBuilder::CataloguePrefabs().size(), std::size(kTiles));
}

struct BadCatalogue {
    const char* label;
    const char* text;
    // A fragment that the error text must contain, not the whole message.
    const char* reason;
};

class BadCatalogueTest : public ::testing::TestWithParam<BadCatalogue> {};

// The cases are valid JSON with wrong content, so parse() succeeds and the refusal has to come
// from FromJson. No asset file is involved.
TEST_P(BadCatalogueTest, IsRefusedWithTheTileAndField) {
    std::string error;
    EXPECT_FALSE(TileCatalogue::FromJson(nlohmann::json::parse(GetParam().text), error));
    EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
}

// Indexes in the expected texts count from 0. A tile without a name is reported by its index,
// offset 2 is refused for size 2 because cells run from 0 to 1, and AnchorOrder lists T before L
// although L comes first.
INSTANTIATE_TEST_SUITE_P(
    Files, BadCatalogueTest,
    ::testing::Values(
        BadCatalogue{"NoTiles", R"({"tiles": []})", "lists no tiles"},
        BadCatalogue{"NoName", R"({"tiles": [{"size": 1}]})", "tiles[0]: field \"name\" is missing"},
        BadCatalogue{"Twice", R"({"tiles": [{"name": "A", "size": 1}, {"name": "A", "size": 1}]})",
                     "used twice"},
        BadCatalogue{"SizeFive", R"({"tiles": [{"name": "A", "size": 5}]})",
                     "field \"size\": 5 is outside 1..4"},
        BadCatalogue{"PointNotTriple", R"({"tiles": [{"name": "A", "size": 1,
            "tracks": [{"name": "Track_TB", "points": [[0, 0, 5], [0, 5]]}]}]})",
                     "tracks[0].points[1]"},
        BadCatalogue{"UnknownSide", R"({"tiles": [{"name": "A", "size": 2,
            "exits": [{"side": "Up", "offset": [0, 0]}]}]})",
                     "exits[0]: field \"side\""},
        BadCatalogue{"OffsetOutside", R"({"tiles": [{"name": "A", "size": 2,
            "exits": [{"side": "East", "offset": [2, 0]}]}]})",
                     "outside the tile"},
        BadCatalogue{"AnchorOrder",
                     R"({"tiles": [{"name": "Draw_A", "type": "DrawArea", "size": 1, "slots": 1,
            "anchors": [{"name": "Anchor_T0", "position": [0, 0, 5], "offset": [0, 0]},
                        {"name": "Anchor_L0", "position": [-5, 0, 0], "offset": [0, 0]}]}]})",
                     "breaks the side order"},
        BadCatalogue{"AnchorSide", R"({"tiles": [{"name": "Draw_A", "type": "DrawArea", "size": 1, "slots": 1,
            "anchors": [{"name": "Anchor_X0", "position": [0, 0, 5], "offset": [0, 0]}]}]})",
                     "is not \"Anchor_\" + L, R, T or B"},
        BadCatalogue{"SlotsMissing", R"({"tiles": [{"name": "Draw_A", "type": "DrawArea", "size": 1}]})",
                     "field \"slots\" is missing"},
        BadCatalogue{"AnchorsOnATrack", R"({"tiles": [{"name": "A", "size": 1,
            "anchors": [{"name": "Anchor_L0", "position": [-5, 0, 0], "offset": [0, 0]}]}]})",
                     "only draw areas"}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
