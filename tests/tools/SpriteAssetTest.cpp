/*
 * Checks the committed sprite images in two passes. The first draws each recipe again and compares
 * it with the image on disk byte by byte, then compares the README text with what the generator
 * would write. The second starts from a hand-kept list of paths, so it catches a sprite that was
 * dropped from the recipes as well as from the disk. Both passes decode through ReadBytes and
 * PngImage, and paths are relative, so the tests must run where assets/Image can be reached.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tools/sprites/lib/SpriteBank.h"

namespace {

using assetgen::PngImage;
using assetgen::SpriteBank;

const std::filesystem::path kImageDir = "assets/Image";

// Binary mode keeps the bytes as stored. A file that cannot be opened gives an empty vector, not
// an error, so a missing sprite shows up at the caller's check on Decode.
std::vector<uint8_t> ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Four bytes per pixel in row order, alpha last: at width 64, pixel (1, 2) is byte (2 * 64 + 1) *
// 4 + 3 = 519. There is no range check, so x and y must lie inside the image.
uint8_t Alpha(const PngImage& image, int x, int y) {
    return image
        .rgba[(static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) * 4 + 3];
}

TEST(SpriteAssetTest, CommittedSpritesAreWhatTheGeneratorDraws) {
    // Without this an empty recipe list would pass the loop without checking anything.
    ASSERT_FALSE(SpriteBank::All().empty());
    for (const auto& recipe : SpriteBank::All()) {
        SCOPED_TRACE(recipe.path);
        const PngImage fresh = SpriteBank::Render(recipe);
        // Drawing must be repeatable, or the comparison with the committed file would mean
        // nothing.
        EXPECT_EQ(fresh.Encode(), SpriteBank::Render(recipe).Encode()) << "two renders differ";
        const auto committed = PngImage::Decode(ReadBytes(kImageDir / recipe.path));
        ASSERT_TRUE(committed.has_value());
        // The sizes must agree before the loop below indexes both pixel buffers with one counter;
        // a mismatch ends the whole test.
        ASSERT_EQ(committed->width, recipe.width);
        ASSERT_EQ(committed->height, recipe.height);
        size_t off = 0;
        // Counts channel bytes, not pixels, that differ by more than 1. The bytes widen to int
        // before the subtraction, so 10 - 12 gives -2 and abs sees 2.
        for (size_t i = 0; i < fresh.rgba.size(); ++i)
            if (std::abs(committed->rgba[i] - fresh.rgba[i]) > 1) ++off;
        EXPECT_EQ(off, 0u) << "rerun tools/generate_assets.sh";
    }
    std::ifstream readme(kImageDir / "README.md");
    const std::string text{std::istreambuf_iterator<char>(readme), std::istreambuf_iterator<char>()};
    EXPECT_EQ(text, SpriteBank::Readme());
}

// The sprites the game's screens are built from, each a clear-edged shape on a
// transparent ground (the corners are see-through, a good part is painted, some of it solid).
TEST(SpriteAssetTest, TheScreensFindEverySpriteTheyUse) {
    std::vector<std::string> paths = {"UI/button_green.png",
                                      "UI/button_square_green.png",
                                      "UI/button_grey.png",
                                      "UI/panel_window.png",
                                      "Digits/x.png",
                                      "Digits/slash.png",
                                      "Icons/coin.png",
                                      "Icons/ticket.png",
                                      "Icons/gear.png",
                                      "Icons/sound_on.png",
                                      "Icons/sound_off.png",
                                      "Icons/vibration_on.png",
                                      "Icons/vibration_off.png",
                                      "Icons/reset.png",
                                      "Icons/camera.png",
                                      "Icons/speed_fast.png",
                                      "Icons/speed_normal.png",
                                      "Icons/back.png",
                                      "Icons/close.png",
                                      "Icons/star.png",
                                      "Icons/finger.png",
                                      "Icons/arrow.png",
                                      "Particles/soft.png",
                                      "Particles/spark.png",
                                      "Particles/confetti.png",
                                      "Particles/ring.png",
                                      "Particles/circle.png"};
    // Adds Digits/0.png to Digits/9.png; the loop after it pads to three digits, so 9 gives
    // skin_chara_009 and 10 gives skin_chara_010.
    for (int d = 0; d <= 9; ++d) paths.push_back("Digits/" + std::to_string(d) + ".png");
    // The skin shop's pictures, one per row of the skin table.
    for (int n = 1; n <= 15; ++n)
        paths.push_back((n < 10 ? "skin_chara_00" : "skin_chara_0") + std::to_string(n) + ".png");
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        const auto image = PngImage::Decode(ReadBytes(kImageDir / path));
        ASSERT_TRUE(image.has_value());
        const int w = image->width;
        const int h = image->height;
        EXPECT_EQ(Alpha(*image, 0, 0), 0);
        EXPECT_EQ(Alpha(*image, w - 1, h - 1), 0);
        int painted = 0;
        int strongest = 0;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // Very faint pixels, alpha 25 or less out of 255, do not count as painted.
                painted += Alpha(*image, x, y) > 25 ? 1 : 0;
                strongest = std::max<int>(strongest, Alpha(*image, x, y));
            }
        }
        // More than a twentieth of the area: a 64 x 96 digit has 6144 pixels, 6144 / 20 is 307, so
        // 308 must be painted.
        EXPECT_GT(painted, w * h / 20);
        EXPECT_GE(strongest, 250);
        if (path.starts_with("UI/button")) {
            // The shorter side counts, so a wide but low button fails too.
            EXPECT_GE(std::min(w, h), 96);
        }
        if (path.starts_with("Digits/")) {
            EXPECT_EQ(w, 64);
            EXPECT_EQ(h, 96);
        }
    }
}

}  // namespace
