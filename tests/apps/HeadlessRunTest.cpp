#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/render/ImageFile.h"
#include "engine/storage/AssetPaths.h"
#include "src/debug/DebugActions.h"
#include "tests/support/GameProcess.h"
#include "tests/support/TempDir.h"

namespace {

// Runs the game binary the way CI and the stage tools do, and returns its exit code.
int RunGame(const std::string& args, std::string* output = nullptr) { return test::RunGameBinary(args, output); }

TEST(HeadlessRunTest, StepsFramesAndExitsCleanly) {
    test::TempDir dir;
    EXPECT_EQ(RunGame("--headless --frames 120 --data-dir " + dir.Path().string()), 0);
}

TEST(HeadlessRunTest, BadArgumentsAreAUsageError) {
    std::string out;
    EXPECT_EQ(RunGame("--headless --frames many", &out), 2);
    EXPECT_NE(out.find("--frames"), std::string::npos);
    EXPECT_EQ(RunGame("--bogus", &out), 2);
    EXPECT_NE(out.find("unknown option"), std::string::npos);
}

TEST(HeadlessRunTest, ScreenshotIsAPortraitFrameOfTheScene) {
    test::TempDir dir;
    const std::string png = (dir.Path() / "shot.png").string();
    std::string out;
    ASSERT_EQ(
        RunGame("--headless --frames 30 --screenshot " + png + " --data-dir " + dir.Path().string(), &out),
        0);
    if (out.find("no GL available") != std::string::npos) GTEST_SKIP() << out;
    auto image = eng::ImageFile::LoadPng(png);
    ASSERT_TRUE(image) << out;
    EXPECT_EQ(image->width(), 720);
    EXPECT_EQ(image->height(), 1280);
    // The frame is drawn, not blank: the sky-blue title band, and the first stage's
    // green tiles filling the band between the stage label and the start button.
    const eng::Vector4 top = image->GetPixel(20, 20);
    EXPECT_GT(top.b, top.r);
    int samples = 0, green = 0;
    for (int y = 570; y <= 740; y += 10) {
        for (int x = 100; x <= 620; x += 10) {
            const eng::Vector4 p = image->GetPixel(x, y);
            ++samples;
            green += p.g > p.r && p.g > p.b;
        }
    }
    EXPECT_GT(green, samples / 2) << green << " of " << samples;
}

// The value --dump-store shows for a key, or empty.
std::string StoredValue(const std::string& dataDir, const std::string& key) {
    std::string dump;
    if (RunGame("--dump-store --data-dir " + dataDir, &dump) != 0) return "";
    const std::string prefix = key + "\tint\t";
    const size_t at = dump.find("\n" + prefix);
    if (at == std::string::npos) return "";
    const size_t begin = at + 1 + prefix.size();
    return dump.substr(begin, dump.find('\n', begin) - begin);
}

TEST(HeadlessRunTest, StageStartsTheGameOnTheClampedStageOrAMadeOne) {
    eng::AssetPaths::SetAssetRoot(std::filesystem::path(RAILSKETCH_SOURCE_ROOT) / "assets");
    const int count = DebugActions::StageCount();
    ASSERT_GE(count, 2);
    const std::pair<std::string, int> cases[] = {{"0", 1}, {"1", 1}, {"2", 2}, {std::to_string(count), count},
                                                 {std::to_string(count + 1), count + 1}, {"-3", 1}};
    for (const auto& [asked, expected] : cases) {
        test::TempDir dir;
        std::string out;
        ASSERT_EQ(RunGame("--headless --frames 3 --stage " + asked + " --data-dir " + dir.Path().string(), &out), 0)
            << out;
        EXPECT_EQ(StoredValue(dir.Path().string(), "STAGE_NUM"), std::to_string(expected)) << asked;
    }
}

TEST(HeadlessRunTest, BadStageOrSceneValuesAreUsageErrors) {
    const std::pair<const char*, const char*> cases[] = {
        {"--stage two", "--stage"}, {"--stage", "needs a value"}, {"--scene MenuScene", "--scene"},
        {"--scene titlescene", "TitleScene or ScratchScene"}};
    for (const auto& [args, message] : cases) {
        std::string out;
        EXPECT_EQ(RunGame(std::string("--headless --frames 1 ") + args, &out), 2) << args;
        EXPECT_NE(out.find(message), std::string::npos) << out;
    }
}

// The menu drawn into a headless screenshot: F1 on the second frame opens it.
TEST(HeadlessRunTest, DebugMenuIsDrawnAboveTheGameOnlyWithDebug) {
    test::TempDir dir;
    const std::filesystem::path script = dir.Path() / "f1.txt";
    std::ofstream(script) << "2 Key F1\n";
    const std::string with = (dir.Path() / "with.png").string();
    const std::string without = (dir.Path() / "without.png").string();
    std::string out;
    const std::string common = " --headless --frames 20 --replay " + script.string();
    ASSERT_EQ(RunGame(common + " --debug --screenshot " + with + " --data-dir " + (dir.Path() / "a").string(), &out),
              0);
    if (out.find("no GL available") != std::string::npos) GTEST_SKIP() << out;
    ASSERT_EQ(RunGame(common + " --screenshot " + without + " --data-dir " + (dir.Path() / "b").string(), &out), 0);
    auto shown = eng::ImageFile::LoadPng(with);
    auto plain = eng::ImageFile::LoadPng(without);
    ASSERT_TRUE(shown && plain);
    // The menu's dark window over the sky-blue title band; nothing of it without --debug.
    const eng::Vector4 menu = shown->GetPixel(360, 300);
    const eng::Vector4 title = plain->GetPixel(360, 300);
    EXPECT_LT(menu.r + menu.g + menu.b, 1.0f);
    EXPECT_GT(title.r + title.g + title.b, 1.5f);
    const eng::Vector4 below = shown->GetPixel(360, 1200);
    const eng::Vector4 belowPlain = plain->GetPixel(360, 1200);
    EXPECT_NEAR(below.b, belowPlain.b, 0.02f) << "below the menu the game shows through unchanged";
}

// On a window of another shape the cameras show the 9:16 design with bars in the
// scene's colours (the title looks out over the first pack's ground, #6FAF52, under the
// sky); the title screen must sit on that picture at the same design places, not spill
// over it.
struct ShapeCase {
    const char* size;
    int barX, barY;  // a point on a bar
    float barR, barG, barB;
    int coinX, coinY;    // the coin icon of the counter, top left of the design
    int startX, startY;  // the middle of the start button
};

class WindowShapeTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(WindowShapeTest, TheTitleKeepsToThePicture) {
    const ShapeCase& c = GetParam();
    test::TempDir dir;
    const std::string png = (dir.Path() / "shot.png").string();
    std::string out;
    ASSERT_EQ(RunGame(std::string("--headless --frames 90 --size ") + c.size + " --screenshot " + png +
                          " --data-dir " + dir.Path().string(),
                      &out),
              0);
    if (out.find("no GL available") != std::string::npos) GTEST_SKIP() << out;
    auto image = eng::ImageFile::LoadPng(png);
    ASSERT_TRUE(image) << out;
    if (c.barX >= 0) {
        const eng::Vector4 bar = image->GetPixel(c.barX, c.barY);
        EXPECT_NEAR(bar.r, c.barR, 0.02f);
        EXPECT_NEAR(bar.g, c.barG, 0.02f);
        EXPECT_NEAR(bar.b, c.barB, 0.02f) << "the bar's colour";
    }
    const eng::Vector4 coin = image->GetPixel(c.coinX, c.coinY);
    EXPECT_GT(coin.r, 0.9f);
    EXPECT_GT(coin.g, 0.8f);
    EXPECT_LT(coin.b, 0.8f) << "the coin's gold";
    const eng::Vector4 start = image->GetPixel(c.startX, c.startY);
    EXPECT_GT(start.g, start.r + 0.2f);
    EXPECT_GT(start.g, start.b + 0.2f) << "the start button's green";
}

constexpr float kGroundR = 0x6F / 255.0f, kGroundG = 0xAF / 255.0f, kGroundB = 0x52 / 255.0f;

INSTANTIATE_TEST_SUITE_P(
    Shapes, WindowShapeTest,
    ::testing::Values(ShapeCase{"720x1280", -1, -1, 0, 0, 0, 72, 72, 360, 840},
                      // beside: the view looks down onto the ground at its side edges
                      ShapeCase{"1000x1000", 100, 500, kGroundR, kGroundG, kGroundB, 275, 56, 500, 656},
                      // above: the sky; below: the ground
                      ShapeCase{"540x1200", 270, 60, 0.56f, 0.80f, 0.96f, 54, 174, 270, 750},
                      ShapeCase{"540x1200", 270, 1100, kGroundR, kGroundG, kGroundB, 54, 174, 270, 750}));

}  // namespace
