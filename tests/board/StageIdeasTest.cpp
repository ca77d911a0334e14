/*
 * Checks which board cells are pointed out for each stage idea, and how the table of idea cards is
 * read or refused. The first group passes small hand-made maps and the shipped tile catalogue to
 * StageIdeas::FocusOf and compares the cells and sizes it returns. The second group builds JSON
 * text around single rows and passes it to StageIdeaData::FromJson, which gives either a table or
 * an error text.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "src/board/StageIdeaData.h"
#include "src/board/StageIdeas.h"
#include "tests/board/BoardTestKit.h"

namespace {

using namespace board_test;
using Focus = StageIdeas::Focus;

// Read on first use and then shared by the tests of this program. If the catalogue is refused, the
// expectation fails and an empty one is returned, so the empty optional is never dereferenced.
const TileCatalogue& Catalogue() {
    static const TileCatalogue catalogue = [] {
        std::ifstream file(ShippedAssets() / "Tiles" / "TileCatalogue.json");
        std::string error;
        std::optional<TileCatalogue> read = TileCatalogue::FromJson(nlohmann::json::parse(file), error);
        EXPECT_TRUE(read) << error;
        return read ? *read : TileCatalogue{};
    }();
    return catalogue;
}

// Both lists run row by row, so cell (column, row) is entry row * width + column. Their lengths
// are left unchecked on purpose of use: the test of short arrays passes lists that do not fill the
// board.
MapDataJson Map(int width, int height, std::vector<int> tiles, std::vector<int> attributes) {
    MapDataJson map;
    map.MapWidth = width;
    map.MapHeight = height;
    map.MapData = std::move(tiles);
    map.AttributeData = std::move(attributes);
    return map;
}

// Two trains on a 4 x 3 board: train 1 down column 0 through a crossing, train 2 along
// row 1 through a two-line area.
MapDataJson TwoTrainBoard() {
    // Attributes 1 and 2 mark starts, 5 and 6 the matching goals. Entry 5 holds 2, and 5 = 1 * 4 +
    // 1, so train 2 starts at column 1, row 1; its goal 6 is entry 7, at column 3, row 1.
    return Map(4, 3, {TB, Blank, Blank, Blank, Cross, LR, Draw1x2, LR, TB, Blank, Blank, Blank},
               {1, 0, 0, 0, 0, 2, 0, 6, 5, 0, 0, 0});
}

TEST(StageIdeasTest, EachIdeaPointsAtTheTilesThatShowIt) {
    const MapDataJson two = TwoTrainBoard();
    struct Case {
        eStageIdea idea;
        std::vector<Focus> focus;
    };
    // A focus is a (column, row) cell and a size in cells. TwoTrains lists starts and goals in
    // board order, not train by train: train 1's goal at (0, 2) comes after both cells of train 2.
    // Ideas the map does not contain give an empty list.
    const Case cases[] = {
        {eStageIdea::TwoTrains, {{{0, 0}, 1}, {{1, 1}, 1}, {{3, 1}, 1}, {{0, 2}, 1}}},
        {eStageIdea::SharedCrossing, {{{0, 1}, 1}}},
        {eStageIdea::TwoLineArea, {{{2, 1}, 1}}},
        {eStageIdea::BigArea, {}},
        {eStageIdea::ThreeLineArea, {}},
        {eStageIdea::ThreeTrains, {}},
        {eStageIdea::FourTrains, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StageIdeas::FocusOf(c.idea, two, Catalogue()), c.focus) << StageIdeas::Name(c.idea);
    }
    EXPECT_EQ(StageIdeas::TrainsOf(two), 2);
}

TEST(StageIdeasTest, LargeAreasCountWithTheirSizeAndOneTrainSharesNothing) {
    // A 2 x 2 three-line area placed at (1, 0), a crossing, and a single train.
    const MapDataJson map = Map(3, 3, {TB, Draw3, Covered, Cross, Covered, Covered, TB, Blank, Blank},
                                {1, 0, 0, 0, 0, 0, 5, 0, 0});
    // The one area satisfies all three ideas, so a three-line area also counts as a two-line one.
    // It is reported once, at its placing cell with size 2, and its Covered cells add nothing.
    for (eStageIdea idea : {eStageIdea::TwoLineArea, eStageIdea::BigArea, eStageIdea::ThreeLineArea}) {
        EXPECT_EQ(StageIdeas::FocusOf(idea, map, Catalogue()), (std::vector<Focus>{{{1, 0}, 2}}))
            << StageIdeas::Name(idea);
    }
    // The map does have a crossing at (0, 1), but with a single train there is nobody to share it
    // with.
    EXPECT_TRUE(StageIdeas::FocusOf(eStageIdea::SharedCrossing, map, Catalogue()).empty());
    EXPECT_TRUE(StageIdeas::FocusOf(eStageIdea::TwoTrains, map, Catalogue()).empty());
}

TEST(StageIdeasTest, ShortOrStrangeMapsShowNothingAndDoNotReachPastTheirArrays) {
    // Twelve cells are announced and two are given. Draw3 is entry 1 and so lies at (1, 0), where
    // the last check still expects it with its size of 2.
    const MapDataJson shortArrays = Map(4, 3, {Cross, Draw3}, {1, 2});
    const MapDataJson noCells = Map(0, 3, {Cross}, {1, 2, 5, 6});
    const MapDataJson unknownTiles = Map(2, 1, {-7, 999}, {9, -1});
    // Runs through every idea, so one added later is tried against these maps as well.
    for (eStageIdea idea : StageIdeas::All()) {
        EXPECT_TRUE(StageIdeas::FocusOf(idea, noCells, Catalogue()).empty()) << StageIdeas::Name(idea);
        EXPECT_TRUE(StageIdeas::FocusOf(idea, unknownTiles, Catalogue()).empty()) << StageIdeas::Name(idea);
    }
    // What lies inside the short arrays still counts.
    EXPECT_EQ(StageIdeas::FocusOf(eStageIdea::BigArea, shortArrays, Catalogue()), (std::vector<Focus>{{{1, 0}, 2}}));
}

// Wraps the rows in the sheet layout that FromJson reads, so a case only has to spell out its
// cards.
std::string Table(const std::string& rows) {
    return R"({"sheets": [{"name": "StageIdeaData", "list": [)" + rows + "]}]}";
}

TEST(StageIdeaDataTest, ReadsTheCardsAndFindsThemByStage) {
    std::string error;
    // In the raw string \n is a backslash and an n; the JSON parser turns it into the line break
    // that the card's text is compared with below.
    const auto table = StageIdeaData::FromJson(
        nlohmann::json::parse(Table(R"({"StageName": "Stage05", "Idea": "TwoTrains", "Title": "TWO TRAINS",
                                        "Text": "One line\nand another"},
                                       {"StageName": "Stage09", "Idea": "BigArea", "Title": "BIG", "Text": "Big."})")),
        error);
    ASSERT_TRUE(table) << error;
    const StageIdeaData::Param* card = table->Find("Stage05");
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->Idea, eStageIdea::TwoTrains);
    EXPECT_EQ(card->Text, "One line\nand another");
    EXPECT_EQ(table->Find("Stage09")->Idea, eStageIdea::BigArea);
    // A stage without a card gives null, so callers have to test the result before using it.
    EXPECT_EQ(table->Find("Stage06"), nullptr);
}

TEST(StageIdeaDataTest, RefusesCardsTheGameCannotShow) {
    // One character over the limit, the shortest text that must be refused.
    const std::string longTitle(StageIdeaData::MaxTitleLength + 1, 'W');
    const std::string longText(StageIdeaData::MaxTextLength + 1, 'w');
    struct Case {
        std::string rows;
        std::string expected;
    };
    // Each case breaks one rule. In the last two the cards are fine by themselves and clash only
    // as a pair, through the same stage or the same idea. The expected text is a fragment, as the
    // full message may say more.
    const Case cases[] = {
        {R"({"StageName": "Stage05", "Idea": "Loops", "Title": "T", "Text": "t"})",
         "sheets[0].list[0]: field \"Idea\": \"Loops\" is not one of TwoTrains SharedCrossing"},
        {R"({"StageName": "Stage05", "Title": "T", "Text": "t"})", "sheets[0].list[0]: field \"Idea\""},
        {R"({"StageName": "Stage05", "Idea": "TwoTrains", "Title": "", "Text": "t"})", "field \"Title\""},
        {R"({"StageName": "Stage05", "Idea": "TwoTrains", "Title": ")" + longTitle + R"(", "Text": "t"})",
         "field \"Title\""},
        {R"({"StageName": "Stage05", "Idea": "TwoTrains", "Title": "T", "Text": "a\nb\nc"})",
         "on at most 2 lines"},
        {R"({"StageName": "Stage05", "Idea": "TwoTrains", "Title": "T", "Text": ")" + longText + R"("})",
         "field \"Text\""},
        {R"({"StageName": "Stage05", "Idea": "TwoTrains", "Title": "T", "Text": "t"},
            {"StageName": "Stage05", "Idea": "BigArea", "Title": "T", "Text": "t"})",
         "stage Stage05 has two idea cards"},
        {R"({"StageName": "Stage05", "Idea": "TwoTrains", "Title": "T", "Text": "t"},
            {"StageName": "Stage06", "Idea": "TwoTrains", "Title": "T", "Text": "t"})",
         "idea TwoTrains is brought in twice"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(StageIdeaData::FromJson(nlohmann::json::parse(Table(c.rows)), error)) << c.rows;
        EXPECT_NE(error.find(c.expected), std::string::npos) << "got: " << error;
    }
}

}  // namespace
