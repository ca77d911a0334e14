/*
 * Checks the content rules of StageRules::Check on made-up stages. StageSet builds 25 stages that
 * break no rule, each Case changes a few facts of a fresh set, and the one parameterised test
 * compares the lines Check returns with the pieces of text the case expects. Since the starting
 * set yields no line, whatever comes back stems from the change. Most cases sit on both sides of a
 * limit or of the stage where a rule starts. A last test cuts the set to six stages, too few for
 * the later rules to apply.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "src/stagekit/StageRules.h"

namespace {

using Facts = StageRules::Facts;
using Card = StageRules::Card;

// Twenty-five stages that keep every rule: climbing scores, a collision everywhere, traps
// after stage 16, reach 5, one choice each, a third of each board blank, and two trains
// from stage 5 on, where the card brings them in.
struct StageSet {
    std::vector<Facts> stages;
    // Stage 5 brings the card, so a case that touches stage 5 or the ideas after it can also break
    // a card rule.
    std::vector<Card> cards{{5, eStageIdea::TwoTrains}};
    StageSet() {
        for (int n = 1; n <= 25; ++n) {
            Facts f;
            f.number = n;
            // Scores run from 10 on stage 1 to 250 on stage 25, so a stage's rank by score equals
            // its number until a case swaps two of them.
            f.score = 10 * n;
            f.collisions = 2;
            f.traps = n > 16 ? 1 : 0;
            f.reach = 5.0;
            f.decisions = 1;
            f.blank = 0.3;
            if (n >= 5) f.ideas.push_back(eStageIdea::TwoTrains);
            stages.push_back(f);
        }
    }
    // Takes the stage number, counted from 1, not the index: set[5] is stages[4]. There is no
    // bounds check, so the number must lie within the set.
    Facts& operator[](int number) { return stages[static_cast<size_t>(number - 1)]; }
};

struct Case {
    const char* name;
    std::function<void(StageSet&)> change;
    std::vector<std::string> expected;  // a piece of each line Check must give, in order
};

class StageRulesTest : public ::testing::TestWithParam<Case> {};

TEST_P(StageRulesTest, ReportsExactlyTheBrokenRules) {
    StageSet set;
    GetParam().change(set);
    const std::vector<std::string> lines = StageRules::Check(set.stages, set.cards);
    std::string all;
    for (const std::string& line : lines) all += line + "\n";
    // Fatal on purpose: the loop below indexes expected by line number, which is only in range
    // when both lists have the same length. An extra line fails the case as surely as a lacking
    // one.
    ASSERT_EQ(lines.size(), GetParam().expected.size()) << all;
    for (size_t k = 0; k < lines.size(); ++k)
        EXPECT_NE(lines[k].find(GetParam().expected[k]), std::string::npos) << all;
}

// Applies one change to the stages with these numbers, given by stage number as in StageSet.
void Each(StageSet& set, std::initializer_list<int> numbers, const std::function<void(Facts&)>& change) {
    for (const int n : numbers) change(set[n]);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, StageRulesTest,
    ::testing::Values(
        Case{"AllKept", [](StageSet&) {}, {}},
        // 16 of the 19 stages after stage 6 is 84 %; 15 is 79 %.
        Case{"ThreeWithoutCollisionsPass",
             [](StageSet& s) {
                 Each(s, {7, 8, 9}, [](Facts& f) { f.collisions = 0; });
             },
             {}},
        Case{"FourWithoutCollisionsFail",
             [](StageSet& s) {
                 // Stage 2 loses its collisions too but stays out of the expected list, because
                 // the share counts only stages after stage 6. The other four leave 15 of 19.
                 Each(s, {2, 7, 8, 9, 25}, [](Facts& f) { f.collisions = 0; });
             },
             {"79 % of the stages after stage 6 have a collision (at least 80 %); none on Stage07, Stage08, "
              "Stage09, Stage25"}},
        // 6 of the 9 stages after stage 16 is 67 %; 5 is 56 %. A timed clear counts as a trap.
        Case{"TimedCountsLikeATrap",
             [](StageSet& s) {
                 // Of stages 17 to 25 only 21 to 25 keep a trap, which is 5 of 9; the timed clear
                 // on stage 17 makes it 6 of 9.
                 Each(s, {17, 18, 19, 20}, [](Facts& f) { f.traps = 0; });
                 s[17].timed = true;
             },
             {}},
        Case{"TooFewTrapsFail",
             [](StageSet& s) {
                 Each(s, {17, 18, 19, 20}, [](Facts& f) { f.traps = 0; });
             },
             {"56 % of the stages after stage 16 have a trap or a timed clear"}},
        // The median of the 15 stages after stage 10 is the eighth.
        Case{"SevenShortReachesPass",
             [](StageSet& s) {
                 // Stages 11 to 17 give seven reaches of 1 against eight of 5, so the eighth in
                 // order is 5. Stage 1 is short as well and must not count, being before the rule
                 // starts.
                 Each(s, {1, 11, 12, 13, 14, 15, 16, 17}, [](Facts& f) { f.reach = 1.0; });
             },
             {}},
        Case{"EightShortReachesFail",
             [](StageSet& s) {
                 // One short stage more puts the eighth value at 3.5, with seven reaches of 5
                 // above it.
                 Each(s, {11, 12, 13, 14, 15, 16, 17, 18}, [](Facts& f) { f.reach = 3.5; });
             },
             {"the median reach after stage 10 is 3.5 tiles (at least 4)"}},
        Case{"TwoAnchorAreasOnlyInTheTutorials",
             [](StageSet& s) {
                 // The same kind of area passes on stage 4 and is reported on stage 5, which pins
                 // where the rule starts.
                 s[4].twoAnchorAreas.push_back({1, 2});
                 s[5].twoAnchorAreas.push_back({3, 4});
             },
             {"Stage05: the draw area at column 3, row 4 keeps only two anchors"}},
        Case{"AnIdeaThatComesBackLate",
             [](StageSet& s) {
                 // Stages 6 to 10 are the five after the card. Stages 11 to 25 still hold the
                 // idea, so the rule of at least 3 later stages is kept and one line comes back.
                 for (int n = 6; n <= 10; ++n) s[n].ideas.clear();
             },
             {"Stage05: the TwoTrains card's idea comes back on no stage within 5"}},
        Case{"AnIdeaThatIsDropped",
             [](StageSet& s) {
                 // Leaves the idea on stages 6 and 7: it returns soon enough after stage 5 but on
                 // only 2 later stages.
                 for (int n = 8; n <= 25; ++n) s[n].ideas.clear();
             },
             {"Stage05: the TwoTrains card's idea is on 2 later stage(s) (at least 3)"}},
        Case{"ACardWarningOfTrainsThatCannotMeet",
             [](StageSet& s) { s[5].collisions = 0; },
             {"Stage05: the TwoTrains card warns of a mistake its board does not allow: it needs a drawing "
              "where "
              "trains meet"}},
        Case{"AnAreaCardWithoutAChoice",
             [](StageSet& s) {
                 // The new idea runs on through stage 25, so its card at stage 9 keeps the rules
                 // on coming back and only the lack of a choice is reported.
                 for (int n = 9; n <= 25; ++n) s[n].ideas.push_back(eStageIdea::TwoLineArea);
                 s.cards.push_back({9, eStageIdea::TwoLineArea});
                 s[9].decisions = 0;
             },
             {"Stage09: the TwoLineArea card warns of a mistake its board does not allow: it needs an area "
              "with a "
              "choice"}},
        Case{"HalfBlankBoardsAfterStageTwenty",
             [](StageSet& s) {
                 // Stage 20 is before the rule starts, stage 21 sits exactly on the limit and
                 // passes, and stage 22 is just over it.
                 s[20].blank = 0.9;
                 s[21].blank = 0.5;
                 s[22].blank = 0.51;
             },
             {"Stage22: 51 % of the board is blank (at most 50 %)"}},
        Case{"StagesFarFromTheirPlaceByScore",
             [](StageSet& s) { std::swap(s[1].score, s[25].score); },
             {"Stage25 (score 10) ranks 1 by score", "Stage01 (score 250) ranks 25 by score"}}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// Too few stages for a rule to speak of hold it.
TEST(StageRules, ShortSetsKeepTheRulesThatStartLater) {
    StageSet set;
    set.stages.resize(6);
    for (Facts& f : set.stages) f.collisions = 0;
    // The card on stage 5 would otherwise ask for trains that meet and for three later stages with
    // its idea, when only stage 6 is left.
    set.cards.clear();
    EXPECT_TRUE(StageRules::Check(set.stages, set.cards).empty());
}

}  // namespace
