/*
 * Gives the animation tests an engine whose controllers load from this folder's data, plus short
 * ways to make an animator and read layer 0. The asset root and the controller cache are static,
 * so they are set up before each test and put back after it.
 */
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/storage/AssetPaths.h"
#include "tests/support/EngineFixture.h"

namespace test {

// The engine fixture with this folder's data/ as the asset root, so "Anim/TestBasic"
// loads data/Anim/TestBasic.json.
class AnimTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        previousRoot_ = eng::AssetPaths::AssetRoot();
        eng::AssetPaths::SetAssetRoot(std::filesystem::path(__FILE__).parent_path() / "data");
        // Load hands out cached controllers, so one cached under another root could otherwise
        // answer for the same path.
        eng::AnimatorController::ClearCache();
    }
    void TearDown() override {
        EngineTest::TearDown();
        eng::AssetPaths::SetAssetRoot(previousRoot_);
        eng::AnimatorController::ClearCache();
    }

    // A fresh object at the scene root playing the controller.
    eng::Animator* MakeAnimator(const std::string& controller, const std::string& name = "animated") {
        auto* animator = eng::GameObject::Create(name)->AddComponent<eng::Animator>();
        // EXPECT and not ASSERT, since gtest's ASSERT macros return without a value and cannot be
        // used in a function that returns one.
        EXPECT_TRUE(animator->LoadController("Anim/" + controller)) << controller;
        return animator;
    }

    static std::string StateOf(const eng::Animator* animator) {
        return animator->GetCurrentAnimatorStateInfo(0).name;
    }
    static float TimeOf(const eng::Animator* animator) {
        return animator->GetCurrentAnimatorStateInfo(0).normalizedTime;
    }

private:
    std::filesystem::path previousRoot_;
};

}  // namespace test
