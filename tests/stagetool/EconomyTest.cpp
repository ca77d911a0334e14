/*
 * Tests the economy model against the shipped content and against copies of it spoiled on purpose.
 * The shipped inputs are read once and shared; Play simulates them for players without and with
 * ads, and both runs go together into PacingProblems and Unreached, which answer in lines of text.
 * The EconomyRules cases each change a copy and look for the line that names the damage, while the
 * shipped tests expect no such line. The last test checks the printed table and the exit codes of
 * the economy command.
 */
#include <gtest/gtest.h>

#include <functional>
#include <numeric>

#include "src/stagekit/EconomyModel.h"
#include "tests/stagetool/StageToolKit.h"

namespace {

constexpr int kPlayers = 1000;
// Count and seed are fixed, so the same inputs are simulated under the same conditions in each
// test, and a player with ads differs from one without in that setting alone.
constexpr uint64_t kSeed = 1;

// The shipped economy, read once: playing every stage's solution takes a moment.
const EconomyModel::Inputs& Shipped() {
    // Runs on the first call only. A failed read is reported in the test that made that call and
    // leaves empty inputs behind, so each test that uses them first asserts that there are stages.
    static const EconomyModel::Inputs inputs = [] {
        std::string error;
        std::optional<EconomyModel::Inputs> read = EconomyModel::Read(stagetool_test::ShippedAssets(), error);
        EXPECT_TRUE(read) << error;
        return read.value_or(EconomyModel::Inputs{});
    }();
    return inputs;
}

// The two simulations the model compares, without and with ads.
struct Runs {
    EconomyModel::Run plain, ads;
};
Runs Play(const EconomyModel::Inputs& inputs) {
    EconomyModel::Player plain, ads;
    ads.ads = true;
    return {EconomyModel::Simulate(inputs, plain, kPlayers, kSeed),
            EconomyModel::Simulate(inputs, ads, kPlayers, kSeed)};
}

// Gives an empty string for no lines, which the tests on shipped content compare with; otherwise a
// failure shows every line.
std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& line : lines) all += line + "\n";
    return all;
}

// One change to the shipped content and the words the model must answer with.
struct Breakage {
    const char* name;
    std::function<void(EconomyModel::Inputs&)> change;
    const char* expected;  // part of one problem or unreached line
};

// GoogleTest calls this to print a parameter, which keeps the bytes of the struct out of its
// messages.
void PrintTo(const Breakage& b, std::ostream* os) { *os << b.name; }

class EconomyRules : public testing::TestWithParam<Breakage> {};

// Each change to the content breaks one rule, and the model names it.
TEST_P(EconomyRules, NameWhatAChangeBreaks) {
    // A copy, since the shared inputs must reach the other tests unchanged.
    EconomyModel::Inputs inputs = Shipped();
    ASSERT_FALSE(inputs.stages.empty());
    GetParam().change(inputs);
    const Runs runs = Play(inputs);
    std::string all = Joined(EconomyModel::PacingProblems(inputs, runs.plain, runs.ads));
    all += Joined(EconomyModel::Unreached(inputs, runs.plain, runs.ads));
    // Asks only that the expected line is among those given. One change may well upset several
    // rules, so further lines do not fail the case.
    EXPECT_NE(all.find(GetParam().expected), std::string::npos) << all;
}

// The stage list counts from 0 while the lines name stages from 1, so the case that changes
// stages[6] expects Stage07.
INSTANTIATE_TEST_SUITE_P(
    Changes, EconomyRules,
    testing::Values(Breakage{"NoTicketsAfterTheTutorial",
                             [](EconomyModel::Inputs& in) {
                                 // The first four stages keep their tickets, so the gap must be
                                 // noticed from stage 4 on.
                                 for (auto& s : in.stages)
                                     if (s.number > 4) s.tickets = 0;
                             },
                             "no lottery after stage 4"},
                    Breakage{"ThreeTicketsEveryStage",
                             [](EconomyModel::Inputs& in) {
                                 for (auto& s : in.stages) s.tickets = 3;
                             },
                             "only 1 apart"},
                    Breakage{"SkinsForACoin",
                             [](EconomyModel::Inputs& in) {
                                 // The two price cases push the same figure both ways, so the pace
                                 // of new skins is tested against its upper and its lower limit.
                                 for (auto& p : in.prices) p.Price = 1;
                             },
                             "faster than one in 6"},
                    Breakage{"SkinsOutOfReach",
                             [](EconomyModel::Inputs& in) {
                                 for (auto& p : in.prices) p.Price = 1000000;
                                 in.lowChance = in.highChance = 0.0f;
                             },
                             "slower than one in 10"},
                    Breakage{"RichLotteryCards",
                             [](EconomyModel::Inputs& in) {
                                 // Starts at the second row; the first keeps its amount.
                                 for (size_t r = 1; r < in.prizes.size(); ++r) in.prizes[r].AddParam *= 20;
                             },
                             "a lottery card pays"},
                    Breakage{"AdsWorthTenStages",
                             [](EconomyModel::Inputs& in) {
                                 for (auto& m : in.multipliers) m.MultipleCoin *= 10;
                             },
                             "more than twice as fast"},
                    Breakage{"APriceRowMissing", [](EconomyModel::Inputs& in) { in.prices.pop_back(); },
                             "no price for a skin"},
                    Breakage{"ACoinOffTheRoute",
                             [](EconomyModel::Inputs& in) { in.stages[6].layoutCoins += 1; },
                             "Stage07: 1 coin(s) and 0 ticket(s) lie off"},
                    Breakage{"APrizeNeverDrawn",
                             [](EconomyModel::Inputs& in) {
                                 // The last row at no chance: never drawn, and never the fallback.
                                 in.prizes.back().Rate = 0.0f;
                             },
                             "is never drawn"}),
    [](const testing::TestParamInfo<Breakage>& info) { return std::string(info.param.name); });

// The shipped stages and tables keep the pacing rules, one kind at a time, so a break
// names what to mend.
struct PacingKind {
    const char* name;
    // Matched as plain parts of the line, so rewording a message of the model means changing its
    // mark too. A new kind of problem needs a mark in the list below before one of these tests can
    // report it.
    std::vector<const char*> marks;  // a problem line of this kind holds one of these
};

void PrintTo(const PacingKind& k, std::ostream* os) { *os << k.name; }

class ShippedPacing : public testing::TestWithParam<PacingKind> {};

TEST_P(ShippedPacing, Holds) {
    const EconomyModel::Inputs& inputs = Shipped();
    ASSERT_FALSE(inputs.stages.empty());
    const Runs runs = Play(inputs);
    std::string broken;
    for (const std::string& line : EconomyModel::PacingProblems(inputs, runs.plain, runs.ads)) {
        for (const char* mark : GetParam().marks)
            if (line.find(mark) != std::string::npos) {
                broken += line + "\n";
                // A line that holds two of the marks is listed once.
                break;
            }
    }
    EXPECT_EQ(broken, "");
}

INSTANTIATE_TEST_SUITE_P(Kinds, ShippedPacing,
                         testing::Values(PacingKind{"NewThingsWithoutAds", {"without ads"}},
                                         PacingKind{"NewThingsWithAds", {"with ads"}},
                                         PacingKind{"LotterySpacing", {"no lottery", "lotteries after"}},
                                         PacingKind{"LotteryCardWorth", {"a lottery card pays"}},
                                         PacingKind{"GrandPrize", {"grand prize"}}),
                         [](const testing::TestParamInfo<PacingKind>& info) {
                             return std::string(info.param.name);
                         });

// Every prize, multiplier, box row, pick-up and skin is reached by some player.
TEST(ShippedEconomy, NothingOutOfReach) {
    const EconomyModel::Inputs& inputs = Shipped();
    ASSERT_FALSE(inputs.stages.empty());
    const Runs runs = Play(inputs);
    EXPECT_EQ(Joined(EconomyModel::Unreached(inputs, runs.plain, runs.ads)), "");
}

TEST(EconomyCommand, PrintsEachSkinsStageAndRefusesBadCounts) {
    // Fewer players than in the tests above, as only the shape of the output matters here.
    const auto run = stagetool_test::RunTool("economy --players 300");
    // 1 when the shipped stages break a pacing rule; either way the table is printed.
    ASSERT_TRUE(run.code == 0 || run.code == 1) << run.all;
    EXPECT_NE(run.out.find("owned by stage"), std::string::npos) << run.out;
    // Taking the count from the shipped data and looking for its last row shows that the table
    // runs through to the final skin.
    const std::string n = std::to_string(Shipped().skins);
    EXPECT_NE(run.out.find("skin " + n + " of " + n), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("pacing: "), std::string::npos) << run.out;
    // Zero is just below the accepted range. Code 2 marks a refused call, apart from the 1 that
    // stands for broken pacing.
    const auto bad = stagetool_test::RunTool("economy --players 0");
    EXPECT_EQ(bad.code, 2);
    EXPECT_NE(bad.all.find("--players takes 1 to 100000"), std::string::npos) << bad.all;
}

}  // namespace
