/*
 * Draws the lead and cargo pairs into one offscreen frame, a grid cell for each, and judges them
 * by counting pixels. The first loop only sets up the scene: pair, effects and a camera whose
 * viewport is the pair's cell. The engine then runs 45 frames, the frame is read once, and the
 * second loop scans the same cells. Both loops derive column and row from n in the same way and
 * must stay in step.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/Core.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "src/content/TrainModelTemplates.h"
#include "src/presentation/TrainEffectTemplates.h"
#include "tests/support/OffscreenEngineTest.h"

namespace {

using eng::Vector3;
using eng::Vector4;

// The grid holds 3 * 5 = 15 pairs in a 1560 by 1500 frame. A larger lead count needs more rows, or
// the extra viewports fall below the frame.
constexpr int kColumns = 3;
constexpr int kRows = 5;
constexpr int kCellW = 520;
constexpr int kCellH = 300;
constexpr int kW = kColumns * kCellW;
constexpr int kH = kRows * kCellH;
const Vector4 kSky(0.56f, 0.80f, 0.96f, 1);
const Vector4 kRed(0.90f, 0.15f, 0.15f, 1);

// Every lead with its cargo car, one pair per viewport, drawn in red the way a train set
// colours them. Set TRAIN_MODELS_PNG to keep the picture.
class TrainModelRenderTest : public test::OffscreenEngineTest<> {
protected:
    void SetUp() override {
        StartOffscreen(kW, kH,
                       [](eng::PrefabRegistry& registry) { TrainModelTemplates::Register(registry); });
    }

    // Returns void because gtest's ASSERT macros need that of the function they stand in.
    static void Colour(eng::GameObject* model, const std::shared_ptr<eng::Material>& material) {
        ASSERT_NE(model, nullptr);
        ASSERT_GT(model->transform()->childCount(), 0);
        auto* renderer = model->transform()->GetChild(0)->gameObject()->GetComponent<eng::MeshRenderer>();
        ASSERT_NE(renderer, nullptr);
        renderer->SetSharedMaterial(material);
    }
};

TEST_F(TrainModelRenderTest, EveryPairShowsItsShapeInTheTrainColour) {
    const auto red = eng::Material::Create("red", kRed);
    for (int n = 1; n <= TrainModelTemplates::kLeadCount; ++n) {
        // Pairs stand 100 units apart and the cameras look towards +x, so the far plane at 45 cuts
        // off the next pair, while this one is about 18 units away.
        const Vector3 origin(static_cast<float>(n) * 100.0f, 0, 0);
        eng::GameObject* node = eng::GameObject::Create("Pair");
        node->transform()->SetPosition(origin);
        eng::GameObject* lead = eng::Instantiate(
            *eng::Resources::LoadPrefab(TrainModelTemplates::LeadPath(n)), node->transform());
        eng::GameObject* cargo = eng::Instantiate(
            *eng::Resources::LoadPrefab(TrainModelTemplates::CargoPath(n)), node->transform());
        Colour(lead, red);
        Colour(cargo, red);
        // The cargo trails the lead along -z; the camera's target at z = -3.6 is close to the
        // middle between the two.
        cargo->transform()->SetLocalPosition(Vector3(0, 0, -7.4f));
        // Steam engines smoke as they would while running, puffs behind every car.
        if (eng::Transform* chimney = lead->transform()->FindDeep("SmokeNode")) {
            eng::GameObject* smoke =
                eng::Instantiate(*eng::Resources::LoadPrefab(TrainEffectTemplates::kSmokePath));
            // The smoke has no parent, so it takes the chimney's world position, which already
            // contains the pair's origin.
            smoke->transform()->SetPosition(chimney->position());
        }
        for (eng::GameObject* car : {lead, cargo}) {
            eng::Transform* point = car->transform()->FindDeep("ExhaustgasParent")->GetChild(0);
            eng::Instantiate(*eng::Resources::LoadPrefab(TrainEffectTemplates::kExhaustgasPath))
                ->transform()
                ->SetPosition(point->position());
        }

        eng::GameObject* camObject = eng::GameObject::Create("Cam");
        camObject->transform()->SetPosition(origin + Vector3(-15.0f, 6.5f, 5.0f));
        camObject->transform()->LookAt(origin + Vector3(0, 1.6f, -3.6f));
        auto* cam = camObject->AddComponent<eng::Camera>();
        cam->backgroundColor = kSky;
        cam->fieldOfView = 34;
        cam->farClipPlane = 45;
        const int column = (n - 1) % kColumns;
        const int row = (n - 1) / kColumns;
        // The viewport's y counts from the bottom, while the rows here count from the top. For n =
        // 5, column and row are both 1, giving x = 1/3 and y = 1 - 2/5 = 0.6.
        cam->rect = Vector4(static_cast<float>(column) / kColumns, 1.0f - static_cast<float>(row + 1) / kRows,
                            1.0f / kColumns, 1.0f / kRows);
    }
    engine_->StepFrames(45);
    auto frame = engine_->GetSystem<eng::RenderSystem>().ReadFrame();
    ASSERT_NE(frame, nullptr);
    // Saved before the pixel checks, so the picture is there to look at when they fail.
    if (const char* keep = std::getenv("TRAIN_MODELS_PNG")) {
        EXPECT_TRUE(engine_->GetSystem<eng::RenderSystem>().SaveFramePng(keep));
    }
    for (int n = 1; n <= TrainModelTemplates::kLeadCount; ++n) {
        SCOPED_TRACE("pair " + std::to_string(n));
        // Pixel rows count from the top, so no flip is needed: n = 5 starts at x = 520, y = 300.
        const int x0 = ((n - 1) % kColumns) * kCellW;
        const int y0 = ((n - 1) / kColumns) * kCellH;
        int drawn = 0;
        int coloured = 0;
        for (int y = y0; y < y0 + kCellH; ++y) {
            for (int x = x0; x < x0 + kCellW; ++x) {
                const Vector4 p = frame->GetPixel(x, y);
                if (glm::length(Vector3(p) - Vector3(kSky)) > 0.05f) ++drawn;
                // Comparing channels rather than the exact colour lets shaded red count: half of
                // kRed, 0.45 against 0.075, still passes, while greys and white have equal
                // channels and do not.
                if (p.r > 0.35f && p.r > 2.0f * p.g && p.r > 2.0f * p.b) ++coloured;
            }
        }
        // A cell has 156000 pixels, so more than 19500 and fewer than 117000 must differ from the
        // sky, and more than 3900 must be red.
        const int cell = kCellW * kCellH;
        EXPECT_GT(drawn, cell / 8);
        EXPECT_LT(drawn, cell * 3 / 4);  // the pair fits its view
        EXPECT_GT(coloured, cell / 40);
    }
}

}  // namespace
