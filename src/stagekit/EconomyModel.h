#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "src/economy/PriceData.h"
#include "src/economy/ResultTables.h"
#include "src/economy/ScratchContentData.h"

// The economy played forward: Monte-Carlo players clear the shipped stages in order and
// are paid as the results, the surprise box, the scratch lottery and the skin shop pay,
// from the game's own tables and from what each stage's shipped solution picks up. It
// tells the stage at which each new skin is owned, the coins held, the lottery visits,
// and whatever reward no player reaches; PacingProblems holds the pacing rules.
class EconomyModel {
public:
    struct Stage {
        int number = 0;
        // Picked up by the shipped solution (what a player clearing it that way gets).
        int coins = 0;
        int tickets = 0;
        // In the item layout (tickets: those the layout shows on a first pass).
        int layoutCoins = 0;
        int layoutTickets = 0;
    };

    struct Inputs {
        std::vector<Stage> stages;
        std::vector<GetCoinData::Param> multipliers;
        std::vector<SurpriseData::Param> surprise;
        std::vector<ScratchContentData::Param> prizes;
        std::vector<PriceData::Param> prices;
        int skins = 0;
        // The second shelf: each board look's price, bought by choice once every skin is
        // owned (the model's player takes them in table order).
        std::vector<int> looks;
        // The scene values of the results and the lottery (percent).
        int surpriseChance = 0;
        float lowChance = 0.0f;
        float highChance = 0.0f;
        // Share of the times a rewarded advertisement is ready when asked for.
        double adFill = 1.0;
    };

    // Reads the tables and plays every stage of "StageDataConfig" with its shipped
    // solution (the finger held). Nullopt with the reason when something cannot be read.
    static std::optional<Inputs> Read(const std::filesystem::path& assets, std::string& error);

    struct Player {
        // Watches every advertisement the results and the lottery offer (the multiplier,
        // the box, the refills); the shop's coin advertisement is left to the shop rule.
        bool ads = false;
        // Chance that a try is lost before the stage is cleared (tries repeat).
        double lossChance = 0.35;
    };

    // Stage numbers from 1 (0 when not reached within the stages) per player.
    struct Run {
        int players = 0;
        int stages = 0;
        // [k][player]: stage at which the player owned k + 1 things beyond the first skin:
        // the other skins first, then the board looks.
        std::vector<std::vector<int>> skinOwnedAt;
        // [stage - 1][player]: coins held after that stage.
        std::vector<std::vector<int>> coinsAfter;
        std::vector<std::vector<int>> lotteryStages;  // [player]: stages after which it was visited
        std::vector<int> plays;                       // [player]: tries over all stages
        // Times each row was drawn or paid, over all players.
        std::vector<int64_t> prizeDraws;       // lottery rows (row 0 counts grand prizes)
        std::vector<int64_t> multiplierDraws;  // results multiplier rows
        std::vector<int64_t> surpriseDraws;    // box rows
        int64_t grandPrizeCoins = 0;           // grand prizes paid as coins (every skin owned)
        double cardCoins = 0.0;                // mean coins a visited card paid
        double fieldCoins = 0.0;               // mean coins a stage's results paid
    };

    static Run Simulate(const Inputs& inputs, const Player& player, int players, uint64_t seed);

    struct Spread {
        int p10 = 0, median = 0, p90 = 0;  // 0 for "not within the stages"
    };
    // Percentiles of stage numbers where 0 means never (it sorts last).
    static Spread StageSpread(std::vector<int> stages);
    static Spread ValueSpread(std::vector<int> values);

    // Breaks of the pacing rules, one sentence each; empty when the economy keeps them.
    // Rates are per stage, so they hold for any number of shipped stages.
    static std::vector<std::string> PacingProblems(const Inputs& inputs, const Run& plain, const Run& ads);
    // Rewards no player reached: table rows never drawn, skins with no price, pick-ups no
    // shipped solution collects, skins nobody owns by the last stage.
    static std::vector<std::string> Unreached(const Inputs& inputs, const Run& plain, const Run& ads);

    // Where a pick-up would lie on the route of a stage's shipped solution: the middles
    // of the 1 x 1 track tiles its trains run over (not start or goal) that hold no item
    // yet, as item-layout positions. Empty with the reason in `error` when it cannot tell.
    static std::vector<std::array<float, 3>> FreeRouteSpots(const std::filesystem::path& assets, int stage,
                                                            std::string& error);

    // The whole report as printed by `stagetool economy`.
    static std::string Report(const Inputs& inputs, const Run& plain, const Run& ads);
};
