/*
 * Reads and writes the stage map record and pins down its rules: flat arrays become grids indexed
 * by row and column, written text holds what was read, and short or missing anchor arrays are
 * filled up. A large table of broken texts checks that a refused map gives a reason and leaves the
 * record as it was. Most inputs start from MapText, which makes a valid map, and small helpers
 * then spoil one part of it.
 */
#include "src/board/MapDataToJson.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace {

using eng::LogCapture;
using nlohmann::json;

// Every cell of MapData holds its own flat index, so a value read from the grid tells where it
// came from. Attributes repeat 0 to 8, which makes them differ from the tiles from index 9 on.
std::string MapText(int width, int height, const json& drawAreas = json::array()) {
    json map;
    map["MapWidth"] = width;
    map["MapHeight"] = height;
    std::vector<int> data(width * height), attributes(width * height);
    for (int i = 0; i < width * height; ++i) {
        data[i] = i;
        attributes[i] = i % 9;
    }
    map["MapData"] = data;
    map["AttributeData"] = attributes;
    map["DrawAreaAnchor"] = drawAreas;
    return map.dump();
}

// Silences the log's echo to stderr while a test provokes errors, and turns it on again for the
// tests that run afterwards in the same process.
class MapDataToJsonTest : public ::testing::Test {
protected:
    MapDataToJsonTest() { eng::Log::SetEchoToStderr(false); }
    ~MapDataToJsonTest() override { eng::Log::SetEchoToStderr(true); }
    MapDataToJson map;
};

TEST_F(MapDataToJsonTest, NewRecordIsEightByTwelve) {
    EXPECT_EQ(map.MapWidth(), 8);
    EXPECT_EQ(map.MapHeight(), 12);
    ASSERT_EQ(map.MapData.size(), 12u);
    EXPECT_EQ(map.MapData[0].size(), 8u);
}

TEST_F(MapDataToJsonTest, CellsAreRowMajorByWidth) {
    ASSERT_TRUE(map.FromJson(MapText(8, 12)));
    // Column 3 of row 2 stands at 3 + 2 * 8 = 19.
    EXPECT_EQ(map.MapData[2][3], 19);
    EXPECT_EQ(map.AttributeData[2][3], 19 % 9);
    // The last cell: 7 + 11 * 8 = 95.
    EXPECT_EQ(map.MapData[11][7], 95);

    map.MapData[2][3] = 700;
    // Carries the edited grid back into the flat arrays of the stored record, where row 2, column
    // 3 is index 19 again.
    map.EncodeData();
    EXPECT_EQ(map.m_cJsonData.MapData[19], 700);
}

TEST_F(MapDataToJsonTest, WritingGivesBackWhatWasRead) {
    const json anchors = json::array(
        {{{"m_cAnchorL", {true}}, {"m_cAnchorR", {false}}, {"m_cAnchorT", {true}}, {"m_cAnchorB", {true}}}});
    const std::string text = MapText(5, 7, anchors);
    ASSERT_TRUE(map.FromJson(text));
    const std::string written = map.ToJson();
    const json original = json::parse(text);
    const json again = json::parse(written);
    EXPECT_EQ(again["MapData"], original["MapData"]);
    EXPECT_EQ(again["AttributeData"], original["AttributeData"]);
    EXPECT_EQ(again["DrawAreaAnchor"], original["DrawAreaAnchor"]);

    // Keys come out in the stored order.
    const char* keys[] = {"\"MapWidth\"",      "\"MapHeight\"",      "\"MapData\"",
                          "\"AttributeData\"", "\"DrawAreaAnchor\"", "\"m_cAnchorL\"",
                          "\"m_cAnchorR\"",    "\"m_cAnchorT\"",     "\"m_cAnchorB\""};
    // Key order is checked in the text itself, because nlohmann's json sorts object keys when
    // parsing and the comparisons above cannot see it. The first key stands after the opening
    // brace, so its position is already greater than 0.
    size_t last = 0;
    for (const char* key : keys) {
        const size_t at = written.find(key);
        // Must come before the order check: npos is the largest size_t and would pass as "greater
        // than last".
        ASSERT_NE(at, std::string::npos) << key;
        EXPECT_GT(at, last) << key;
        last = at;
    }
    // Reading the written text into a second record shows that the output is itself a valid map.
    MapDataToJson reread;
    ASSERT_TRUE(reread.FromJson(written));
    EXPECT_EQ(reread.MapData, map.MapData);
    EXPECT_EQ(reread.AttributeData, map.AttributeData);
}

TEST_F(MapDataToJsonTest, ResizeClearsBothGrids) {
    ASSERT_TRUE(map.FromJson(MapText(8, 12)));
    // Cells that exist in both sizes are cleared as well; nothing of the old map is carried over.
    // The result is four rows of five.
    map.ResizeMapData(5, 4);
    EXPECT_EQ(map.MapWidth(), 5);
    EXPECT_EQ(map.MapHeight(), 4);
    const MapDataToJson::Grid zeros(4, std::vector<int>(5, 0));
    EXPECT_EQ(map.MapData, zeros);
    EXPECT_EQ(map.AttributeData, zeros);
}

using Sides = std::vector<std::vector<bool>>;  // L, R, T, B

// Puts the four sides into one value in the order L, R, T, B, so that a whole record can be
// compared at once.
Sides SidesOf(const DrawAreaAnchor& a) { return {a.m_cAnchorL, a.m_cAnchorR, a.m_cAnchorT, a.m_cAnchorB}; }

// A missing or empty side is filled with n false values, while a side that has entries keeps its
// own length. In the first record T gives 1 and L then gives 3, so R and B get three entries and T
// stays at one. In the last record only R has entries, so n is 2, and the empty B array is filled
// just like the missing L and T.
TEST_F(MapDataToJsonTest, AnchorArraysTakeTheLastNonEmptyLengthInTheOrderTBRL) {
    const json anchors = json::array({
        {{"m_cAnchorL", {true, false, true}}, {"m_cAnchorT", {true}}},
        json::object(),
        {{"m_cAnchorR", {true, true}}, {"m_cAnchorB", json::array()}},
    });
    ASSERT_TRUE(map.FromJson(MapText(2, 2, anchors)));
    const auto& read = map.DrawAreaAnchors();
    ASSERT_EQ(read.size(), 3u);
    // n = 3 from the left array, the last non-empty one in T, B, R, L.
    EXPECT_EQ(SidesOf(read[0]),
              (Sides{{true, false, true}, {false, false, false}, {true}, {false, false, false}}));
    // No keys at all: the count of the record before.
    EXPECT_EQ(SidesOf(read[1]), (Sides(4, std::vector<bool>(3, false))));
    EXPECT_EQ(SidesOf(read[2]), (Sides{{false, false}, {true, true}, {false, false}, {false, false}}));
}

// There is no earlier record to take a count from, so n is 0 and all four sides come out empty.
TEST_F(MapDataToJsonTest, AKeylessFirstAnchorRecordGetsEmptyArrays) {
    ASSERT_TRUE(map.FromJson(MapText(2, 2, json::array({json::object()}))));
    ASSERT_EQ(map.DrawAreaAnchors().size(), 1u);
    EXPECT_EQ(SidesOf(map.DrawAreaAnchors()[0]), Sides(4));
}

// The reason is a part of the expected message rather than the whole of it, so a case can be as
// strict as it needs to be.
struct BadMap {
    const char* label;
    std::string text;
    const char* reason;
};

// Nested(3) gives [[[]]].
std::string Nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// Replaces one field of an otherwise valid 2 x 2 map, so that a refusal can be put down to that
// field.
std::string WithField(const char* key, const json& value) {
    json map = json::parse(MapText(2, 2));
    map[key] = value;
    return map.dump();
}

std::string Without(const char* key) {
    json map = json::parse(MapText(2, 2));
    map.erase(key);
    return map.dump();
}

// Each record is valid by itself; the number of records is what gets the map refused.
std::string ManyDrawAreas(int count) {
    json anchors = json::array();
    for (int i = 0; i < count; ++i) anchors.push_back({{"m_cAnchorL", {true}}});
    return MapText(2, 2, anchors);
}

class BadMapTest : public MapDataToJsonTest, public ::testing::WithParamInterface<BadMap> {};

// A good 3 x 3 map is loaded first, so any part of the refused text that got through would show in
// the grid or the width.
TEST_P(BadMapTest, IsRefusedWithAReasonAndChangesNothing) {
    ASSERT_TRUE(map.FromJson(MapText(3, 3)));
    const MapDataToJson::Grid before = map.MapData;
    std::string error;
    EXPECT_FALSE(map.FromJson(GetParam().text, error));
    EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
    EXPECT_EQ(map.MapData, before);
    EXPECT_EQ(map.MapWidth(), 3);

    // The logging form says the same as one error.
    LogCapture log;
    // The capture starts after the first call, so the single error it counts comes from this
    // overload.
    EXPECT_FALSE(map.FromJson(GetParam().text));
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, GetParam().reason));
}

// The NUL case appends std::string(1, '\0') because a plain literal would end at that byte. The
// nesting cases use 100000 levels, which have to be refused with a message and not exhaust the
// stack. DeepInsideAField replaces the opening brace of a map's text with a brace and an
// additional deep field, so the depth limit must also hold below the top level. WidthHuge does not
// fit in 32 bits and must not wrap round to an acceptable width.
INSTANTIATE_TEST_SUITE_P(
    Texts, BadMapTest,
    ::testing::Values(
        BadMap{"Empty", "", "not valid JSON"},
        BadMap{"Truncated", MapText(2, 2).substr(0, 30), "not valid JSON"},
        BadMap{"NulThenJunk", MapText(2, 2) + std::string(1, '\0') + "junk", "NUL byte at offset"},
        BadMap{"NotAnObject", "[1, 2, 3]", "not a map object (got array)"},
        BadMap{"WidthAsText", WithField("MapWidth", "8"),
               "field \"MapWidth\": expected an integer, got string"},
        BadMap{"WidthZero", WithField("MapWidth", 0), "field \"MapWidth\": 0 is outside 1..32"},
        BadMap{"HeightNegative", WithField("MapHeight", -4), "field \"MapHeight\": -4 is outside 1..32"},
        BadMap{"WidthHuge", WithField("MapWidth", 4000000000LL), "field \"MapWidth\""},
        BadMap{"DataTooShort", WithField("MapData", json::array({1, 2, 3})),
               "\"MapData\" holds 3 entries; a 2 x 2 map needs 4"},
        BadMap{"DataMissing", Without("MapData"), "field \"MapData\" is missing"},
        BadMap{"DataNotArray", WithField("MapData", 5), "field \"MapData\": expected an array"},
        BadMap{"CellAsText", WithField("AttributeData", json::array({0, "1", 0, 0})),
               "\"AttributeData\"[1]: expected an integer, got string"},
        BadMap{"CellAsFraction", WithField("MapData", json::array({0, 1.5, 0, 0})), "\"MapData\"[1]"},
        BadMap{"AnchorsNotArray", WithField("DrawAreaAnchor", json::object()), "field \"DrawAreaAnchor\""},
        BadMap{"AnchorRecordNotObject", WithField("DrawAreaAnchor", json::array({3})),
               "\"DrawAreaAnchor\"[0]: expected an object, got number"},
        BadMap{"AnchorFlagAsNumber", WithField("DrawAreaAnchor", json::array({{{"m_cAnchorT", {1}}}})),
               "\"DrawAreaAnchor\"[0]: \"m_cAnchorT\"[0]: expected true or false, got number"},
        BadMap{"TenThousandDrawAreas", ManyDrawAreas(10000), "holds 10000 records; at most 255"},
        BadMap{"SideTooLong",
               WithField("DrawAreaAnchor", json::array({{{"m_cAnchorB", std::vector<bool>(300)}}})),
               "\"m_cAnchorB\" holds 300 entries"},
        BadMap{"DeepNesting", "{\"deep\": " + Nested(100000) + "}", "deeper than 32 levels"},
        BadMap{"DeepArrayInsteadOfAMap", Nested(100000), "not a map object (got array)"},
        BadMap{"NullGrid", WithField("MapData", nullptr), "field \"MapData\" is null"},
        BadMap{"NullCell", WithField("MapData", json::array({0, nullptr, 0, 0})),
               "\"MapData\"[1]: expected an integer, got null"},
        BadMap{"DeepInsideAField",
               WithField("MapData", json::array()).replace(0, 1, "{\"x\":" + Nested(64) + ","),
               "deeper than 32 levels"}),
    [](const auto& info) { return std::string(info.param.label); });

// The largest board the game is meant to run: 256 tiles, 32 a side.
TEST_F(MapDataToJsonTest, BoardSizeIsHeldToTheLargestTheGameRuns) {
    // Two limits work together. 16 x 16 and 32 x 8 both reach exactly 256 tiles, and 16 x 17 makes
    // 272 with both sides in range. 33 x 1 has few tiles but too long a side, and for 255 x 255
    // the side is what gets reported.
    const struct {
        int width, height;
        const char* refusal;  // null: accepted
    } cases[] = {
        {16, 16, nullptr},
        {32, 8, nullptr},
        {1, 32, nullptr},
        {16, 17, "a 16 x 17 map has 272 tiles; the game runs boards of at most 256 tiles (32 a side)"},
        {33, 1, "field \"MapWidth\": 33 is outside 1..32"},
        {1, 33, "field \"MapHeight\": 33 is outside 1..32"},
        {255, 255, "is outside 1..32"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        std::string error;
        // A null refusal means that the call must return true; otherwise it must return false and
        // name the reason.
        EXPECT_EQ(map.FromJson(MapText(c.width, c.height), error), c.refusal == nullptr) << error;
        if (c.refusal) {
            EXPECT_NE(error.find(c.refusal), std::string::npos) << error;
        } else {
            EXPECT_EQ(map.MapWidth(), c.width);
            EXPECT_EQ(map.MapHeight(), c.height);
        }
    }
}

TEST_F(MapDataToJsonTest, TextLargerThanTheLimitIsRefused) {
    std::string error;
    // One byte over the limit and nothing but spaces: the complaint must be about the length and
    // not about invalid JSON.
    EXPECT_FALSE(map.FromJson(std::string(MapDataToJson::MaxTextBytes + 1, ' '), error));
    EXPECT_NE(error.find("bytes long"), std::string::npos) << error;
}

// The 96 cells still fit because the defaults are 8 x 12 too; index 19 landing in row 2, column 3
// shows that the default width was used.
TEST_F(MapDataToJsonTest, MissingSizesKeepTheRecordDefaults) {
    json map8x12 = json::parse(MapText(8, 12));
    map8x12.erase("MapWidth");
    map8x12.erase("MapHeight");
    ASSERT_TRUE(map.FromJson(map8x12.dump()));
    EXPECT_EQ(map.MapWidth(), 8);
    EXPECT_EQ(map.MapHeight(), 12);
    EXPECT_EQ(map.MapData[2][3], 19);
}

}  // namespace
