/*
 * Checks that Init only queues its callback: two requests leave the count at 0 until the next
 * Step, which runs both, and three further steps add nothing. ActivateApp, by contrast, records
 * the current frame number at once.
 */
#include <gtest/gtest.h>

#include "engine/sdk/LocalAppEvents.h"
#include "tests/support/EngineFixture.h"

namespace {

using LocalAppEventsTest = test::EngineTest;

TEST_F(LocalAppEventsTest, InitFinishesFromTheFrameLoopOncePerRequest) {
    auto sdk = std::make_shared<eng::sdk::LocalAppEvents>();
    int done = 0;
    const std::function<void()> callback = [&] { ++done; };
    sdk->Init(callback);
    sdk->Init(callback);
    EXPECT_EQ(done, 0);
    EXPECT_FALSE(sdk->IsInitialized());
    Step();
    EXPECT_EQ(done, 2);
    EXPECT_TRUE(sdk->IsInitialized());
    Step(3);
    EXPECT_EQ(done, 2);

    sdk->ActivateApp();
    EXPECT_EQ(sdk->activationCount(), 1);
    EXPECT_EQ(sdk->activationFrames().front(), eng::Time::FrameCount());
}

}  // namespace
