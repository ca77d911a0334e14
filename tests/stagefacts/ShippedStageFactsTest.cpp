#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "src/board/StageManager.h"
#include "src/stagekit/StageRules.h"
#include "src/stagekit/StageValidator.h"
#include "tests/support/StageFactsCache.h"

namespace {

// Grades one shipped stage and keeps what the content rules look at (ShippedStageRules
// reads it). One case a stage, so the stages grade side by side.
class ShippedStageFacts : public ::testing::TestWithParam<int> {};

TEST_P(ShippedStageFacts, GradeAndKeep) {
    eng::Log::SetEchoToStderr(false);
    const StageValidator validator(test::RepoRoot() / "assets");
    std::string error;
    const std::optional<StageRules::Facts> facts = StageRules::Gather(validator, GetParam(), &error);
    ASSERT_TRUE(facts) << StageManager::StageName(GetParam()) << ": " << error;
    EXPECT_EQ(facts->number, GetParam());
    test::KeepFacts(*facts);
    std::string why;
    const std::optional<StageRules::Facts> kept = test::KeptFacts(GetParam(), why);
    ASSERT_TRUE(kept) << why;
    EXPECT_EQ(kept->score, facts->score);
    EXPECT_EQ(kept->ideas, facts->ideas);
    EXPECT_EQ(kept->twoAnchorAreas.size(), facts->twoAnchorAreas.size());
}

INSTANTIATE_TEST_SUITE_P(Stages, ShippedStageFacts, ::testing::Range(1, test::ShippedStageCount() + 1),
                         [](const auto& info) { return StageManager::StageName(info.param); });

}  // namespace
