/*
 * Checks loading sprites by resource path from PNG files, including the cache and the refusal of
 * bad input. The fixture points the asset root at a temporary directory, where the tests write
 * their own images before asking the library for them. Asset root and sprite cache are shared by
 * the whole process, so both are reset around each test.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/render/ImageFile.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/storage/AssetPaths.h"
#include "tests/support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;
using eng::Vector4;

class SpriteLibraryTest : public test::EngineTest {
protected:
    // The process id in the directory name keeps test processes running at the same time apart.
    // The old root is read before it is replaced, so that TearDown can put it back.
    void SetUp() override {
        EngineTest::SetUp();
        previousRoot_ = eng::AssetPaths::AssetRoot();
        root_ = fs::temp_directory_path() / ("sprite_lib_" + std::to_string(::getpid()));
        fs::create_directories(root_ / "Image" / "UI");
        eng::AssetPaths::SetAssetRoot(root_);
        eng::SpriteLibrary::Clear();
    }
    // The cache is emptied so that sprites from the temporary directory cannot be served to a
    // later test.
    void TearDown() override {
        eng::SpriteLibrary::Clear();
        eng::AssetPaths::SetAssetRoot(previousRoot_);
        fs::remove_all(root_);
        EngineTest::TearDown();
    }
    fs::path root_, previousRoot_;
};

TEST_F(SpriteLibraryTest, LoadsPngByResourcePathOnceAndKeepsRowsUpright) {
    eng::Texture img(4, 2, "button");
    img.SetPixel(0, 0, Vector4(1, 0, 0, 1));     // top left
    img.SetPixel(3, 1, Vector4(0, 0, 1, 0.5f));  // bottom right
    ASSERT_TRUE(eng::ImageFile::SavePng(img, root_ / "Image/UI/button_test.png"));

    auto sprite = eng::SpriteLibrary::Load("Image/UI/button_test");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->rect, Vector4(0, 0, 4, 2));
    EXPECT_EQ(sprite->texture->name(), "button_test");
    EXPECT_EQ(sprite->texture->GetPixel(0, 0), Vector4(1, 0, 0, 1));
    // Alpha 0.5 falls between two 8-bit steps, 127/255 = 0.498 and 128/255 = 0.502, hence the wide
    // tolerance.
    EXPECT_NEAR(sprite->texture->GetPixel(3, 1).a, 0.5f, 0.01f);
    // The same pointer comes back, so the second call was answered from the cache.
    EXPECT_EQ(eng::SpriteLibrary::Load("Image/UI/button_test"), sprite);
    EXPECT_EQ(eng::SpriteLibrary::Load("Image/UI/button_test.png")->texture->width(), 4);
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 0);
}

TEST_F(SpriteLibraryTest, BadPathsAndMissingOrBrokenFilesGiveNoneWithOneError) {
    // A climb out of the root, an absolute path, backslashes, and a well-formed path with no file
    // behind it.
    const char* bad[] = {"../Image/UI/x", "/etc/passwd", "Image\\UI\\x", "Image/UI/missing"};
    for (const char* path : bad) {
        // Cleared per path, so the count below belongs to a single load.
        log.Clear();
        EXPECT_EQ(eng::SpriteLibrary::Load(path), nullptr) << path;
        EXPECT_EQ(log.Count(eng::LogLevel::Error), 1) << path;
    }
    { std::ofstream(root_ / "Image/UI/broken.png") << "not a png"; }
    log.Clear();
    EXPECT_EQ(eng::SpriteLibrary::Load("Image/UI/broken"), nullptr);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "broken.png"));
    // A file that appears later is found: failures are not cached.
    ASSERT_TRUE(eng::ImageFile::SavePng(eng::Texture(2, 2), root_ / "Image/UI/missing.png"));
    EXPECT_NE(eng::SpriteLibrary::Load("Image/UI/missing"), nullptr);
}

}  // namespace
