#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/render/ImageFile.h"
#include "engine/render/Texture.h"
#include "engine/storage/AssetPaths.h"
#include "src/common/GameLayers.h"
#include "src/content/SkinPictureRenderer.h"
#include "src/content/TrainModelTemplates.h"
#include "src/economy/SkinSelectManager.h"
#include "tests/support/OffscreenEngineTest.h"

namespace {

const std::filesystem::path kImages =
    std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "assets" / "Image";

// Pixels where any channel is further apart than rasterising noise.
int DifferingPixels(const eng::Texture& a, const eng::Texture& b) {
    int differing = 0;
    const auto& pa = a.pixels();
    const auto& pb = b.pixels();
    for (size_t i = 0; i + 3 < pa.size() && i + 3 < pb.size(); i += 4) {
        for (size_t c = 0; c < 4; ++c) {
            if (std::abs(static_cast<int>(pa[i + c]) - static_cast<int>(pb[i + c])) > 8) {
                ++differing;
                break;
            }
        }
    }
    return differing;
}

// The committed skin pictures are what `stagetool skins` draws from the lead models, so
// a model that changes without its picture being drawn again fails here. Set
// SKIN_PICTURES_DIR to keep the pictures drawn now.
class SkinPictureTest : public test::OffscreenEngineTest<> {
protected:
    void SetUp() override {
        StartOffscreen(SkinPictureRenderer::kSize, SkinPictureRenderer::kSize,
                       [](eng::PrefabRegistry& registry) { TrainModelTemplates::Register(registry); });
        GameLayers::Register();
    }
};

TEST_F(SkinPictureTest, TheCommittedPicturesAreTheLeadModelsAsDrawn) {
    const char* keep = std::getenv("SKIN_PICTURES_DIR");
    const int area = SkinPictureRenderer::kSize * SkinPictureRenderer::kSize;
    for (int skin = 1; skin <= TrainModelTemplates::kLeadCount; ++skin) {
        SCOPED_TRACE(skin);
        const std::string file = SkinSelectManager::SkinPicturePath(skin).substr(6) + ".png";
        const std::shared_ptr<eng::Texture> drawn = SkinPictureRenderer::Render(skin);
        ASSERT_NE(drawn, nullptr);
        if (keep) eng::ImageFile::SavePng(*drawn, std::filesystem::path(keep) / file);
        const std::shared_ptr<eng::Texture> committed = eng::ImageFile::LoadPng(kImages / file);
        ASSERT_NE(committed, nullptr) << "run: stagetool skins assets/Image";
        ASSERT_EQ(committed->width(), drawn->width());
        ASSERT_EQ(committed->height(), drawn->height());
        EXPECT_LE(DifferingPixels(*drawn, *committed), area / 500)
            << file << " differs from its model; run: stagetool skins assets/Image";
        // A transparent background around a model that fills a good part of the picture.
        EXPECT_EQ(drawn->GetPixel(0, 0).a, 0.0f);
        int opaque = 0;
        for (size_t i = 3; i < drawn->pixels().size(); i += 4) opaque += drawn->pixels()[i] > 200 ? 1 : 0;
        EXPECT_GT(opaque, area / 6);
        EXPECT_LT(opaque, area * 3 / 4);
    }
}

// Each skin looks like itself: no two pictures are (nearly) the same.
TEST_F(SkinPictureTest, EverySkinHasItsOwnPicture) {
    std::vector<std::shared_ptr<eng::Texture>> pictures;
    for (int skin = 1; skin <= TrainModelTemplates::kLeadCount; ++skin) {
        pictures.push_back(SkinPictureRenderer::Render(skin));
        ASSERT_NE(pictures.back(), nullptr);
    }
    const int area = SkinPictureRenderer::kSize * SkinPictureRenderer::kSize;
    for (size_t i = 0; i < pictures.size(); ++i) {
        for (size_t j = i + 1; j < pictures.size(); ++j)
            EXPECT_GT(DifferingPixels(*pictures[i], *pictures[j]), area / 50) << i + 1 << " and " << j + 1;
    }
}

}  // namespace
