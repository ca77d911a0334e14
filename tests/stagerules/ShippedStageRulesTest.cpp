/*
 * Runs StageRules::Check on the stages that ship, one test for each rule. The facts of every stage
 * are read back from the cache in stage order, the cards come from a validator over the asset
 * folder, and the test passes when Check has nothing to say about its rule.
 */
#include <gtest/gtest.h>

#include "src/stagekit/StageRules.h"
#include "src/stagekit/StageValidator.h"
#include "tests/support/StageFactsCache.h"

namespace {

using Rule = StageRules::Rule;

// The shipped stages keep each content rule, judged on the facts the ShippedStageFacts
// tests kept (CTest runs those first).
class ShippedStageRules : public ::testing::TestWithParam<Rule> {};

TEST_P(ShippedStageRules, Hold) {
    const int count = test::ShippedStageCount();
    ASSERT_GT(count, 0);
    std::vector<StageRules::Facts> stages;
    for (int n = 1; n <= count; ++n) {
        std::string why;
        // A stage without kept facts stops the test here with the reason, before the optional is
        // read.
        std::optional<StageRules::Facts> facts = test::KeptFacts(n, why);
        ASSERT_TRUE(facts) << why;
        stages.push_back(std::move(*facts));
    }
    const StageValidator validator(test::RepoRoot() / "assets");
    std::string all;
    for (const std::string& line : StageRules::Check(stages, StageRules::CardsOf(validator), GetParam()))
        all += line + "\n";
    // Comparing the joined text with an empty string prints every broken line at once.
    EXPECT_EQ(all, "");
}

// Gives each rule its test name. Names within a suite must be unique, so a new Rule needs its own
// case here.
const char* RuleName(Rule rule) {
    switch (rule) {
        case Rule::Collisions:
            return "Collisions";
        case Rule::TrapsOrTiming:
            return "TrapsOrTiming";
        case Rule::Reach:
            return "Reach";
        case Rule::TwoAnchorAreas:
            return "TwoAnchorAreas";
        case Rule::Cards:
            return "Cards";
        case Rule::Blank:
            return "Blank";
        case Rule::GradeOrder:
            return "GradeOrder";
    }
    return "Unknown";
}

INSTANTIATE_TEST_SUITE_P(Shipped, ShippedStageRules, ::testing::ValuesIn(StageRules::All()),
                         [](const auto& info) { return std::string(RuleName(info.param)); });

}  // namespace
