/*
 * Runs the tool's validate command over broken and shipped stage data and compares the problems it
 * prints. A problem is one line on stdout starting with the file it concerns, so most tests check
 * both the wording and the exact number of lines; a fault that sets off extra reports fails as
 * well. Tests that damage tables, backgrounds or layouts work on their own copy of the assets.
 * Exit code 0 means no problems, 1 at least one, and 2 a command line that makes no sense, which
 * the last suite covers for render too.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <vector>

#include "tests/stagetool/StageToolKit.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using namespace stagetool_test;

// Each case is one row of BrokenStages(): a corpus file, the text to find and the number of lines.
class CorpusTest : public ::testing::TestWithParam<BrokenStage> {};

TEST_P(CorpusTest, IsRejectedWithItsProblem) {
    const BrokenStage& c = GetParam();
    test::TempDir dir;
    // The tool takes the stage name from the file name, so the corpus file is copied under the
    // name it should be judged as. empty.json becomes Stage01.json and is matched with Stage01's
    // table row, while stage_not_in_table.json becomes Stage240.json, which has none.
    const fs::path file = dir / (std::string(c.stageName) + ".json");
    fs::copy_file(Corpus() / c.file, file);
    const RunResult run = RunTool("validate --assets " + Quote(ShippedAssets()) + " " + Quote(file));
    // Checked before the exit code, because a sanitizer report can end with a code that looks like
    // an ordinary refusal.
    ASSERT_FALSE(Crashed(run)) << run.all;
    EXPECT_EQ(run.code, 1) << run.all;
    const std::vector<std::string> lines = Lines(run.out);
    // The exact count catches follow-up reports: large_tile_over_tiles.json must give 3 lines,
    // most other files just 1.
    EXPECT_EQ(static_cast<int>(lines.size()), c.lines) << run.out;
    bool found = false;
    for (const std::string& line : lines) {
        // Each line must begin with the path just as it was passed in, not only the one that holds
        // the expected text.
        EXPECT_EQ(line.rfind(file.string() + ": ", 0), 0u) << line;
        if (line.find(c.expected) != std::string::npos) found = true;
    }
    EXPECT_TRUE(found) << "expected \"" << c.expected << "\" in:\n" << run.out;
}

INSTANTIATE_TEST_SUITE_P(Files, CorpusTest, ::testing::ValuesIn(BrokenStages()), [](const auto& info) {
    std::string name = fs::path(info.param.file).stem().string();
    for (char& ch : name) {
        // GoogleTest takes only letters, digits and underscores in a case name. The cast matters
        // because isalnum is undefined for negative char values. Corpus files whose names differ
        // only in other characters would end up with the same case name.
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    }
    return name;
});

TEST(ValidateTest, EveryShippedStageValidates) {
    // With no file named, validate goes through the whole StageJson folder.
    const RunResult all = RunTool("validate --assets " + Quote(ShippedAssets()));
    EXPECT_EQ(all.code, 0) << all.all;
    EXPECT_EQ(all.out, "");

    // Named one by one they pass too, and with the default asset folder.
    std::string files;
    int count = 0;
    for (const auto& entry : fs::directory_iterator(ShippedAssets() / "StageJson")) {
        // The space goes before each path, so the list can be joined directly to "validate" below.
        files += ' ';
        files += Quote(entry.path());
        ++count;
    }
    // A floor on the count, so that a nearly empty folder cannot pass as "no problems".
    EXPECT_GE(count, 12);
    // The summary is looked for in the combined output, since stdout was just required to be
    // empty.
    EXPECT_NE(all.all.find(std::to_string(count) + " stage files, no problems"), std::string::npos)
        << all.all;
    const RunResult named = RunTool("validate" + files);
    EXPECT_EQ(named.code, 0) << named.all;
}

// A copy of the data the validator reads, for tests that break one piece of it.
fs::path CopyStageData(const test::TempDir& dir) {
    // Anim, Image and Settings, which the solve tests copy as well, are not needed for validating.
    for (const char* folder : {"Tiles", "Tables", "StageJson", "Prefabs"}) {
        fs::copy(ShippedAssets() / folder, dir / folder, fs::copy_options::recursive);
    }
    return dir.Path();
}

TEST(ValidateTest, ChecksTheStageAgainstItsTableRowBackgroundAndItems) {
    test::TempDir dir;
    const fs::path assets = CopyStageData(dir);
    // Three separate faults on three stages. A missing map has no stage file to be reported on, so
    // that line names the table row instead; the other two are reported on their stage's file.
    fs::remove(assets / "StageJson" / "Stage12.json");
    fs::remove(assets / "Prefabs" / "MainGame" / "FieldItemData" / "Stage03.json");
    dir.Write("Prefabs/MainGame/BackGround/Stage05.json", R"({"goals": [{"name": "goal_001"}]})");
    const RunResult run = RunTool("validate --assets " + Quote(assets));
    EXPECT_EQ(run.code, 1);
    const std::vector<std::string> expected = {
        "Tables/StageDataConfig.json: row 12: the game plays stage 12 from StageJson/Stage12.json, which "
        "does not "
        "exist",
        "StageJson/Stage03.json: item layout Prefabs/MainGame/FieldItemData/Stage03: does not exist",
        "StageJson/Stage05.json: background: goals[0]: field \"position\"",
    };
    const std::vector<std::string> lines = Lines(run.out);
    // The count together with the searches below means that these problems and no others are
    // reported, in whatever order.
    EXPECT_EQ(lines.size(), expected.size()) << run.out;
    for (const std::string& text : expected) {
        EXPECT_NE(run.out.find(text), std::string::npos) << "missing \"" << text << "\" in\n" << run.out;
    }
}

// Each idea's card belongs to the first stage that shows the idea: a card moved to a
// stage without it, a missing card and a card for a stage never played are all named.
TEST(ValidateTest, IdeaCardsSitOnTheStageThatBringsTheirIdeaIn) {
    test::TempDir dir;
    const fs::path assets = CopyStageData(dir);
    nlohmann::json cards = nlohmann::json::parse(ReadAll(assets / "Tables/StageIdeaData.json"));
    nlohmann::json kept = nlohmann::json::array();
    // Each row is taken by value, so changing its StageName leaves the parsed table alone until
    // the new list replaces the old one.
    for (nlohmann::json row : cards["sheets"][0]["list"]) {
        if (row["Idea"] == "BigArea") continue;
        if (row["Idea"] == "TwoTrains") row["StageName"] = "Stage01";
        kept.push_back(row);
    }
    // With the real BigArea card dropped above, this one for a stage that does not exist is the
    // only one left for the idea.
    kept.push_back({{"StageName", "Stage199"}, {"Idea", "BigArea"}, {"Title", "BIG"}, {"Text", "Big."}});
    cards["sheets"][0]["list"] = kept;
    dir.Write("Tables/StageIdeaData.json", cards.dump());
    const RunResult run = RunTool("validate --assets " + Quote(assets));
    EXPECT_EQ(run.code, 1);
    const std::vector<std::string> expected = {
        "StageJson/Stage01.json: idea card: the board does not show TwoTrains, which the card explains",
        "Tables/StageIdeaData.json: Stage199: no such stage in the stage table",
        "Tables/StageIdeaData.json: the TwoTrains card is on Stage01, but Stage05 shows the idea first",
        "Tables/StageIdeaData.json: the BigArea card is on Stage199, but Stage15 shows the idea first",
    };
    // Two misplaced cards give four lines: each is reported once for the stage it sits on and once
    // for the stage that shows its idea first.
    EXPECT_EQ(Lines(run.out).size(), expected.size()) << run.out;
    for (const std::string& text : expected) {
        EXPECT_NE(run.out.find(text), std::string::npos) << "missing \"" << text << "\" in\n" << run.out;
    }

    // Without its card an idea goes unexplained; without the table no stage has cards.
    kept.erase(kept.end() - 1);
    cards["sheets"][0]["list"] = kept;
    dir.Write("Tables/StageIdeaData.json", cards.dump());
    EXPECT_NE(RunTool("validate --assets " + Quote(assets)).out.find(
                  "Stage15 is the first stage with BigArea and has no idea card"),
              std::string::npos);
    fs::remove(assets / "Tables/StageIdeaData.json");
    EXPECT_EQ(RunTool("validate --assets " + Quote(assets)).code, 0);
    // The table may be absent, but if it is there it must be readable: this row lacks "Idea", and
    // the message gives the path to the field.
    dir.Write("Tables/StageIdeaData.json", R"({"sheets": [{"list": [{"StageName": "Stage05"}]}]})");
    EXPECT_NE(RunTool("validate --assets " + Quote(assets)).out.find(
                  "Tables/StageIdeaData.json: idea cards: sheets[0].list[0]: field \"Idea\""),
              std::string::npos);
}

// Every played stage lies in a pack, its scenery comes from its pack's props, and the
// props are ones the game can build.
TEST(ValidateTest, PacksCoverTheStagesAndTheirScenery) {
    test::TempDir dir;
    const fs::path assets = CopyStageData(dir);
    nlohmann::json packs = nlohmann::json::parse(ReadAll(assets / "Tables/StagePackData.json"));
    // A reference into packs, so the edits below are part of what packs.dump() writes.
    nlohmann::json& rows = packs["sheets"][0]["list"];
    // With two packs or more, the first and the last row are different ones and the edits do not
    // touch the same pack.
    ASSERT_GE(rows.size(), 2u);
    const std::string first = rows[0]["PackName"];
    const int last = rows.back()["LastStage"];
    rows[0]["Props"].push_back("Volcano");
    // Ending three stages early leaves last - 2 to last uncovered: if last were 20, the pack would
    // end at 17 and stages 18 to 20 would be named.
    rows.back()["LastStage"] = last - 3;
    dir.Write("Tables/StagePackData.json", packs.dump());
    nlohmann::json background =
        nlohmann::json::parse(ReadAll(assets / "Prefabs/MainGame/BackGround/Stage02.json"));
    // Stage02 has to lie in the first pack, because the expected message names that pack.
    background["scenery"].push_back({{"kind", "Lighthouse"}, {"position", {-60, 0, 0}}});
    dir.Write("Prefabs/MainGame/BackGround/Stage02.json", background.dump());
    const RunResult run = RunTool("validate --assets " + Quote(assets));
    EXPECT_EQ(run.code, 1);
    const std::vector<std::string> expected = {
        "Tables/StagePackData.json: stages " + std::to_string(last - 2) + " to " + std::to_string(last) +
            " lie in no pack",
        "Tables/StagePackData.json: " + first + ": \"Volcano\" is no scenery kind",
        "StageJson/Stage02.json: background: scenery \"Lighthouse\" is not among the props of the pack " +
            first,
    };
    EXPECT_EQ(Lines(run.out).size(), expected.size()) << run.out;
    for (const std::string& text : expected) {
        EXPECT_NE(run.out.find(text), std::string::npos) << "missing \"" << text << "\" in\n" << run.out;
    }
    // One past the end this time. The earlier edits are still in place, so only the new message is
    // searched for.
    rows.back()["LastStage"] = last + 1;
    dir.Write("Tables/StagePackData.json", packs.dump());
    EXPECT_NE(RunTool("validate --assets " + Quote(assets)).out.find("past the last stage"),
              std::string::npos);
    // Without the table the stages play in the plain look.
    fs::remove(assets / "Tables/StagePackData.json");
    // The changed background is removed first because copy_file, without an overwrite option,
    // fails when the target exists.
    fs::remove(assets / "Prefabs/MainGame/BackGround/Stage02.json");
    fs::copy_file(ShippedAssets() / "Prefabs/MainGame/BackGround/Stage02.json",
                  assets / "Prefabs/MainGame/BackGround/Stage02.json");
    EXPECT_EQ(RunTool("validate --assets " + Quote(assets)).code, 0);
}

TEST(ValidateTest, BrokenSharedDataIsReportedOnItsOwnFile) {
    test::TempDir dir;
    const fs::path assets = CopyStageData(dir);
    // Two shared files are broken at once, a stage name that is a number and JSON that is cut
    // short. Only one stage is validated, yet both must be reported, so the first failure may not
    // hide the second.
    dir.Write("Tables/StageDataConfig.json",
              R"({"sheets": [{"name": "StageDataConfig", "list": [{"StageName": 1}]}]})");
    dir.Write("Tiles/TileCatalogue.json", "{\"tiles\": [");
    const RunResult run =
        RunTool("validate --assets " + Quote(assets) + " " + Quote(assets / "StageJson/Stage01.json"));
    ASSERT_FALSE(Crashed(run)) << run.all;
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.out.find("Tiles/TileCatalogue.json: tile catalogue: the text is not valid JSON"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("Tables/StageDataConfig.json: stage table: sheets[0].list[0]"), std::string::npos)
        << run.out;
}

// Stage01 padded with blank tiles to the largest board and one row past it.
TEST(ValidateTest, BoardsPastTheLargestSizeAreRefusedWithTheLimit) {
    const nlohmann::json shipped =
        nlohmann::json::parse(test::ReadFile(ShippedAssets() / "StageJson/Stage01.json"));
    const int w = shipped["MapWidth"], h = shipped["MapHeight"];
    test::TempDir dir;
    // Both heights are within the 1 to 32 allowed for a single side, so only the tile count can
    // decide: 16 x 16 = 256 is accepted and 16 x 17 = 272 is not.
    for (const int height : {16, 17}) {
        SCOPED_TRACE(height);
        nlohmann::json map = shipped;
        std::vector<int> tiles(16 * height, 0), attributes(16 * height, 0);
        for (int r = 0; r < h; ++r) {
            for (int c = 0; c < w; ++c) {
                // The wider rows shift the indices, so cells are copied by column and row: column
                // 2, row 2 is entry 12 in the 5-wide map and entry 34 in the 16-wide one.
                tiles[r * 16 + c] = shipped["MapData"][r * w + c];
                attributes[r * 16 + c] = shipped["AttributeData"][r * w + c];
            }
        }
        map["MapWidth"] = 16;
        map["MapHeight"] = height;
        map["MapData"] = tiles;
        map["AttributeData"] = attributes;
        // Separate folders let both files keep the name Stage01.json, which ties them to its table
        // row.
        const fs::path file = dir.Write(height == 16 ? "at/Stage01.json" : "past/Stage01.json", map.dump());
        const RunResult run = RunTool("validate " + Quote(file));
        ASSERT_FALSE(Crashed(run)) << run.all;
        const bool refused = run.out.find(
                                 "map: a 16 x 17 map has 272 tiles; the game runs boards of at most "
                                 "256 tiles") != std::string::npos;
        // Compared in both directions: the message must appear at 17 rows and must not at 16.
        EXPECT_EQ(refused, height == 17) << run.out;
        // At the limit the map itself reads; only its scenery, laid out for 5 x 6, is off.
        if (height == 16) {
            EXPECT_EQ(run.out.find(": map:"), std::string::npos) << run.out;
        }
    }
}

TEST(ValidateTest, AFileThatIsNotThereIsAProblem) {
    const RunResult run = RunTool("validate /nonexistent/Stage01.json");
    EXPECT_EQ(run.code, 1);
    // The whole output is compared, so a missing file gives this one line and no follow-up
    // problems.
    EXPECT_EQ(run.out, "/nonexistent/Stage01.json: the file does not exist\n");
}

class UsageTest : public ::testing::TestWithParam<const char*> {};

TEST_P(UsageTest, ExitsWithTwo) {
    const RunResult run = RunTool(GetParam());
    EXPECT_EQ(run.code, 2) << run.all;
    EXPECT_NE(run.all.find("stagetool"), std::string::npos) << run.all;
}

// The empty string runs the tool without a command. In the last entry --scale takes "Stage01" as
// its value. An asset folder that does not exist counts as bad usage, unlike the missing stage
// file above, which is a problem with code 1.
INSTANTIATE_TEST_SUITE_P(Arguments, UsageTest,
                         ::testing::Values("", "bogus", "validate --strict", "validate --assets",
                                           "validate --assets /nonexistent/folder", "render",
                                           "render Stage01", "render Stage1 out.png",
                                           "render Stage01 a.png b.png", "render --scale 0 Stage01 out.png",
                                           "render --scale Stage01 out.png"));

}  // namespace
