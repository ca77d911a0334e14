/*
 * Checks the train prefabs, their effects and their animator controllers without drawing anything.
 * The fixture registers the prefabs and points the asset root at the repository, then the tests
 * load models by path and inspect the node names, components and body shape that other code relies
 * on. Lead models are counted from 1, while cargo models are reached through the skin table. The
 * last test plays the states of both controllers on a bare car and checks looping, length and
 * where the model root ends up.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Core.h"
#include "engine/render/MeshRenderer.h"
#include "engine/storage/AssetPaths.h"
#include "src/content/TrainModelTemplates.h"
#include "src/economy/SelectSkinData.h"
#include "src/presentation/TrainEffectTemplates.h"
#include "src/presentation/locomotiveController.h"
#include "tests/support/EngineFixture.h"

namespace {

// These names must match the nodes in the models exactly, since the gear is looked up by name.
const std::vector<std::string> kWheels = {"wheelL1", "wheelL2", "wheelR1", "wheelR2"};
const std::vector<std::string> kRods = {"lodL1", "lodL2", "lodL3", "lodR1", "lodR2", "lodR3"};

class TrainModelTemplatesTest : public test::EngineTest {
protected:
    void SetUp() override {
        test::EngineTest::SetUp();
        previousRoot_ = eng::AssetPaths::AssetRoot();
        eng::AssetPaths::SetAssetRoot(
            std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "assets");
        // Reset here and again in TearDown, so that no table loaded under another asset root is
        // carried into or out of a test.
        SelectSkinData::ResetForTests();
        TrainModelTemplates::Register(engine->prefabs());
    }
    void TearDown() override {
        // Static state as well: without this, later tests in the process would go on using this
        // fixture's root.
        eng::AssetPaths::SetAssetRoot(previousRoot_);
        SelectSkinData::ResetForTests();
        test::EngineTest::TearDown();
    }

    static eng::GameObject* Load(const std::string& path) {
        auto prefab = eng::Resources::LoadPrefab(path);
        // An unknown path gives null instead of a crash, so callers must assert on the result
        // before using it.
        return prefab ? eng::Instantiate(*prefab) : nullptr;
    }
    // The node whose direct children the locomotive's controller turns.
    static bool HasGearPart(eng::GameObject* model, const std::string& name) {
        eng::Transform* chassis = model->transform()->Find("Chassis");
        // Find is used here rather than FindDeep because a part nested deeper would not be turned.
        // A model without a chassis gives false, which is the expected answer for leads above 12.
        return chassis && chassis->Find(name) != nullptr;
    }
    // What a train set does with its colour: the renderer of the model's first child.
    static ::testing::AssertionResult ColouredFirstChild(eng::GameObject* model) {
        // The count is checked first because GetChild(0) needs a child to return. A renderer alone
        // is not enough either: its mesh must have vertices for the colour to show on.
        if (model->transform()->childCount() == 0) return ::testing::AssertionFailure() << "no children";
        eng::GameObject* first = model->transform()->GetChild(0)->gameObject();
        auto* renderer = first->GetComponent<eng::MeshRenderer>();
        if (!renderer || !renderer->mesh() || renderer->mesh()->vertices.empty()) {
            return ::testing::AssertionFailure() << first->name() << " draws no mesh";
        }
        return ::testing::AssertionSuccess();
    }
    // A car runs along its parent's +z: the body is long in z and narrow in x, and the
    // root is unturned, because a crash body resets the model's local rotation.
    static ::testing::AssertionResult RunsAlongZ(eng::GameObject* model) {
        // The quaternion's w comes first, so this is the identity rotation.
        if (model->transform()->localRotation() != eng::Quaternion(1, 0, 0, 0)) {
            return ::testing::AssertionFailure() << "the root is turned";
        }
        auto* renderer = model->transform()->GetChild(0)->gameObject()->GetComponent<eng::MeshRenderer>();
        const eng::Vector3 size = renderer->bounds().size();
        // A body 2 units wide must be at least 3 long. A model built along x would come out wider
        // than long and fail.
        if (size.z < 1.5f * size.x) {
            return ::testing::AssertionFailure() << "body " << size.x << " wide, " << size.z << " long";
        }
        return ::testing::AssertionSuccess();
    }

private:
    std::filesystem::path previousRoot_;
};

TEST_F(TrainModelTemplatesTest, EveryLeadModelLoadsWithTheNodesItsKindNeeds) {
    for (int n = 1; n <= TrainModelTemplates::kLeadCount; ++n) {
        const std::string path = TrainModelTemplates::LeadPath(n);
        SCOPED_TRACE(path);
        eng::GameObject* model = Load(path);
        ASSERT_NE(model, nullptr);
        // The instance keeps the prefab's bare name, which must equal the last part of its path.
        EXPECT_EQ(path, "Prefabs/MainGame/Models/Kisya/" + model->name());
        // An ASSERT, because RunsAlongZ goes on to use the first child and its renderer without
        // checking them.
        ASSERT_TRUE(ColouredFirstChild(model));
        EXPECT_TRUE(RunsAlongZ(model));
        eng::Transform* exhaust = model->transform()->FindDeep("ExhaustgasParent");
        ASSERT_NE(exhaust, nullptr);
        EXPECT_EQ(exhaust->childCount(), 2);
        // Leads 1 to 6 are steam, 7 to 12 freight, and the rest have no running gear. Lead 9, for
        // example, must have the four wheels and a controller but neither rods nor a smoke node,
        // and lead 13 none of these. The comparisons below work both ways, so a part on the wrong
        // kind fails just as a lacking one does.
        const bool steam = n <= 6, freight = n >= 7 && n <= 12;
        eng::Transform* smoke = model->transform()->FindDeep("SmokeNode");
        EXPECT_EQ(smoke != nullptr, steam);
        if (smoke) {
            EXPECT_GT(smoke->position().z, 1.0f);  // the chimney stands at the front
        }
        auto* controller = model->GetComponentInChildren<locomotiveController>();
        EXPECT_EQ(controller != nullptr, steam || freight);
        if (controller) {
            // The controller turns children of its own node, so it has to sit on the node that
            // holds the wheels and rods.
            EXPECT_EQ(controller->gameObject()->name(), "Chassis");
        }
        for (const std::string& wheel : kWheels)
            EXPECT_EQ(HasGearPart(model, wheel), steam || freight) << wheel;
        for (const std::string& rod : kRods) EXPECT_EQ(HasGearPart(model, rod), steam) << rod;
    }
}

TEST_F(TrainModelTemplatesTest, EveryCargoModelTheSkinTableNamesExists) {
    const SelectSkinData* table = SelectSkinData::GetInstance(SelectSkinData::TableName);
    ASSERT_NE(table, nullptr);
    // One row per lead: a lead added without a row in the table fails here.
    ASSERT_EQ(table->Rows().size(), static_cast<size_t>(TrainModelTemplates::kLeadCount));
    for (const SelectSkinData::Param& row : table->Rows()) {
        // The number comes from the row rather than from a counter, so this proves that what the
        // table asks for can be loaded.
        const std::string path = TrainModelTemplates::CargoPath(row.RearNum);
        SCOPED_TRACE(path);
        eng::GameObject* model = Load(path);
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(path, "Prefabs/MainGame/Models/Kamotu/" + model->name());
        ASSERT_TRUE(ColouredFirstChild(model));
        EXPECT_TRUE(RunsAlongZ(model));
        eng::Transform* exhaust = model->transform()->FindDeep("ExhaustgasParent");
        ASSERT_NE(exhaust, nullptr);
        EXPECT_EQ(exhaust->childCount(), 2);
    }
}

TEST_F(TrainModelTemplatesTest, NumbersWithoutAModelAreRefused) {
    // A path can be built for any number; the refusal comes from loading, as an empty optional.
    // Raising the lead count to 16 means moving the upper bound here too.
    for (const std::string& path : {TrainModelTemplates::LeadPath(0), TrainModelTemplates::LeadPath(16),
                                    TrainModelTemplates::CargoPath(16)}) {
        EXPECT_FALSE(eng::Resources::LoadPrefab(path).has_value()) << path;
    }
}

TEST_F(TrainModelTemplatesTest, TheEffectTemplatesLoad) {
    for (const char* path : {TrainEffectTemplates::kSmokePath, TrainEffectTemplates::kExhaustgasPath}) {
        SCOPED_TRACE(path);
        EXPECT_NE(Load(path), nullptr);
    }
}

// The train set waits for the ends of "kamotu_start" and "kamotu_goal", and the cars
// puff only while they stay in a driving state.
TEST_F(TrainModelTemplatesTest, CarControllersHoldTheirStates) {
    struct Case {
        const char* controller;
        std::vector<std::string> states;
        // The subset of states that play once and stop; those not listed must loop.
        std::vector<std::string> endingStates;
    };
    const Case cases[] = {
        {TrainModelTemplates::kLeadAnimController,
         {"stay", "train_reset", "train_drive", "train_goal"},
         {"train_goal"}},
        {TrainModelTemplates::kCargoAnimController,
         {"stay", "kamotu_smallstay", "kamotu_start", "kamotu_drive", "kamotu_goal"},
         {"kamotu_start", "kamotu_goal"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.controller);
        // Makes the controller load anew instead of coming from an earlier test's cache.
        eng::AnimatorController::ClearCache();
        auto controller = eng::AnimatorController::Load(c.controller);
        ASSERT_NE(controller, nullptr);
        // Cleared after the load, so the count at the end covers only what playing the states
        // logs.
        log.Clear();
        for (const std::string& state : c.states) {
            SCOPED_TRACE(state);
            eng::GameObject* car = eng::GameObject::Create("Car");
            // The curves address this child by name, so an empty node stands in for a whole model.
            eng::Transform* modelRoot = eng::GameObject::Create("ModelRoot", car->transform())->transform();
            auto* anim = car->AddComponent<eng::Animator>();
            anim->SetRuntimeAnimatorController(controller);
            anim->Play(state);
            Step(1);
            ASSERT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsName(state));
            // With the step before, 41 frames or about 0.68 s have passed, so a state of 0.5 s is
            // over while a looping one runs on.
            Step(40);  // 2/3 s
            const eng::AnimatorStateInfo info = anim->GetCurrentAnimatorStateInfo(0);
            // A finished state must stay the current one; if the controller moved on by itself,
            // code waiting for its end could miss it.
            EXPECT_TRUE(info.IsName(state));
            const bool ends =
                std::find(c.endingStates.begin(), c.endingStates.end(), state) != c.endingStates.end();
            EXPECT_EQ(info.loop, !ends);
            if (ends) {
                EXPECT_GE(info.normalizedTime, 1.0f);
                EXPECT_NEAR(info.length, 0.5f, 0.2f);
            }
            // Whatever a state does to the model, it leaves it standing on the rails.
            EXPECT_NEAR(modelRoot->localPosition().y, 0.0f, 0.05f);
            // The factor drops y, which has its own looser limit for a bobbing body. Along x and z
            // the root may not drift at all.
            EXPECT_NEAR(glm::length(modelRoot->localPosition() * eng::Vector3(1, 0, 1)), 0.0f, 1e-5f);
        }
        // Every curve found the car's "ModelRoot".
        EXPECT_EQ(log.Count(eng::LogLevel::Warning) + log.Count(eng::LogLevel::Error), 0);
    }
}

}  // namespace
