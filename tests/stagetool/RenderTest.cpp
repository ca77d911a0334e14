#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render/ImageFile.h"
#include "tests/stagetool/StageToolKit.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using namespace stagetool_test;

bool NoGl(const RunResult& run) { return run.all.find("no GL available") != std::string::npos; }

// Pixel at the centre of a board cell: one tile of margin around the board.
eng::Vector4 CellCentre(const eng::Texture& image, int scale, int column, int row) {
    return image.GetPixel((column + 1) * scale + scale / 2, (row + 1) * scale + scale / 2);
}

TEST(RenderTest, DrawsTheBoardFromAbove) {
    test::TempDir dir;
    const fs::path png = dir / "Stage01.png";
    constexpr int scale = 32;
    const RunResult run =
        RunTool("render --assets " + Quote(ShippedAssets()) + " --scale 32 Stage01 " + Quote(png));
    if (NoGl(run)) GTEST_SKIP() << run.all;
    ASSERT_EQ(run.code, 0) << run.all;
    const auto image = eng::ImageFile::LoadPng(png);
    ASSERT_TRUE(image);
    // Stage01 is 5 x 6 tiles.
    EXPECT_EQ(image->width(), 7 * scale);
    EXPECT_EQ(image->height(), 8 * scale);

    // A blank tile in the stage's green, unlike the surroundings.
    const eng::Vector4 blank = CellCentre(*image, scale, 0, 1);
    const eng::Vector4 outside = image->GetPixel(2, 2);
    EXPECT_GT(blank.g, blank.r + 0.1f);
    EXPECT_GT(blank.g, blank.b + 0.1f);
    EXPECT_GT(glm::distance(glm::vec3(blank), glm::vec3(outside)), 0.3f);
    // Train 1 starts at the top (north) of column 2: its blue arrow stands there.
    const eng::Vector4 start = CellCentre(*image, scale, 2, 0);
    EXPECT_GT(start.b, start.r + 0.3f) << start.r << " " << start.g << " " << start.b;
    // The draw area's pad is dark, well apart from the light tiles.
    const eng::Vector4 plate = CellCentre(*image, scale, 2, 2);
    EXPECT_LT(plate.r, 0.3f);
    EXPECT_LT(plate.g, 0.3f);
    EXPECT_GT(blank.g, plate.g + 0.4f);
}

TEST(RenderTest, AStageThatCannotBeBuiltFails) {
    test::TempDir dir;
    for (const char* folder : {"Tiles", "Tables", "Prefabs", "Anim", "Image"}) {
        fs::copy(ShippedAssets() / folder, dir / folder, fs::copy_options::recursive);
    }
    fs::create_directories(dir / "StageJson");
    const fs::path png = dir / "out.png";

    // An unreadable or missing map is refused before any drawing is set up.
    fs::copy_file(Corpus() / "truncated.json", dir / "StageJson" / "Stage01.json");
    const RunResult unread = RunTool("render --assets " + Quote(dir.Path()) + " Stage01 " + Quote(png));
    EXPECT_EQ(unread.code, 1) << unread.all;
    EXPECT_NE(unread.all.find("the text is not valid JSON"), std::string::npos) << unread.all;
    const RunResult missing = RunTool("render --assets " + Quote(dir.Path()) + " Stage02 " + Quote(png));
    EXPECT_EQ(missing.code, 1) << missing.all;
    EXPECT_NE(missing.all.find("does not exist"), std::string::npos) << missing.all;

    // A readable map the board builder refuses.
    fs::copy_file(Corpus() / "unknown_tile.json", dir / "StageJson" / "Stage01.json",
                  fs::copy_options::overwrite_existing);
    const RunResult unbuilt = RunTool("render --assets " + Quote(dir.Path()) + " Stage01 " + Quote(png));
    if (NoGl(unbuilt)) GTEST_SKIP() << unbuilt.all;
    EXPECT_EQ(unbuilt.code, 1) << unbuilt.all;
    EXPECT_NE(unbuilt.all.find("Stage01 cannot be built"), std::string::npos) << unbuilt.all;
    EXPECT_NE(unbuilt.all.find("no tile covers column 2, row 1"), std::string::npos) << unbuilt.all;
    EXPECT_FALSE(fs::exists(png));
}

}  // namespace
