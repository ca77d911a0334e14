/*
 * Checks when AppEventsManager records an activation, using a local SDK whose initialisation takes
 * some frames to finish. Before that point a create or resume starts an initialisation that
 * records on completion; after it, a resume records directly.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/sdk/LocalAppEvents.h"
#include "src/services/AppEventsManager.h"
#include "tests/support/EngineFixture.h"

namespace {

using AppEventsManagerTest = test::EngineTest;

TEST_F(AppEventsManagerTest, ActivatesOnCreateAndOnResumeOnly) {
    auto sdk = std::make_shared<eng::sdk::LocalAppEvents>(3);
    eng::GameObject* go = eng::GameObject::Create("AppEventsManager");
    go->AddComponent<AppEventsManager>(sdk);
    EXPECT_EQ(sdk->initCount(), 1);
    EXPECT_EQ(sdk->activationCount(), 0) << "recorded only once the initialisation has finished";

    // Back before the first initialisation finished: a second one, each records one.
    engine->SetApplicationPause(true);
    engine->SetApplicationPause(false);
    EXPECT_EQ(sdk->initCount(), 2);
    Step(5);
    // Creation and the early resume each started an initialisation, and each records one
    // activation when it finishes.
    EXPECT_EQ(sdk->activationCount(), 2);

    // Once the SDK is up a resume records at once, a pause never.
    const int64_t frame = eng::Time::FrameCount();
    engine->SetApplicationPause(true);
    Step(5);
    EXPECT_EQ(sdk->activationCount(), 2);
    engine->SetApplicationPause(false);
    EXPECT_EQ(sdk->activationCount(), 3);
    // Frames keep counting during the pause, so five steps put the resume at frame + 5, with no
    // further step needed.
    EXPECT_EQ(sdk->activationFrames().back(), frame + 5);
    EXPECT_EQ(sdk->initCount(), 2);
}

TEST_F(AppEventsManagerTest, AnActivationIsRecordedEvenWhenTheManagerIsGoneBeforeTheSdkIsUp) {
    auto sdk = std::make_shared<eng::sdk::LocalAppEvents>(4);
    eng::GameObject* go = eng::GameObject::Create("AppEventsManager");
    go->AddComponent<AppEventsManager>(sdk);
    // Destroyed before any frame, so the pending completion must not rely on the manager.
    eng::Destroy(go);
    Step(6);
    EXPECT_EQ(sdk->activationCount(), 1);
}

TEST_F(AppEventsManagerTest, CreateReportsToTheSharedSdk) {
    auto sdk = std::make_shared<eng::sdk::LocalAppEvents>();
    // Create takes no SDK, so the shared one must be set first.
    eng::sdk::AppEvents::SetInstance(sdk);
    AppEventsManager* manager = AppEventsManager::Create();
    EXPECT_EQ(manager->gameObject()->name(), "AppEventsManager");
    Step();
    EXPECT_EQ(sdk->activationCount(), 1);
    // The instance is global; clearing it keeps this SDK out of later tests.
    eng::sdk::AppEvents::SetInstance(nullptr);
}

}  // namespace
