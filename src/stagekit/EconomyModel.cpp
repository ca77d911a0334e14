/*
 * Plays simulated players through the shipped stages to see how fast coins, lottery cards and shop
 * goods reach them, and measures the result against pacing rules. Read loads the tables and plays
 * each stage's shipped solution once, so Simulate works from plain numbers and runs no stage
 * itself. PacingProblems, Unreached and Report take two runs, one without and one with
 * advertisements, and both must come from the same Inputs because their rows are matched by index.
 * FreeRouteSpots stands apart: it draws one solution and lists route tiles that could hold another
 * item. Both it and Read change the process-wide asset root.
 */
#include "src/stagekit/EconomyModel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <numeric>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/storage/AssetPaths.h"
#include "src/board/FieldItemLayoutBuilder.h"
#include "src/board/MapDataToJson.h"
#include "src/board/StageDataConfig.h"
#include "src/board/StageManager.h"
#include "src/board/TileCatalogue.h"
#include "src/economy/BoardLookData.h"
#include "src/economy/ResultManager.h"
#include "src/economy/ScratchManager.h"
#include "src/economy/SelectSkinData.h"
#include "src/stagekit/StageRandom.h"
#include "src/stagekit/StageSimulator.h"
#include "src/stagekit/StageSolution.h"

namespace {

namespace fs = std::filesystem;

constexpr int kPanels = ScratchManager::_SCRATCH_PANEL_NUM;
// Serves twice: as the number of tickets that opens a card, and as the number of panels each
// refill advertisement adds.
constexpr int kTicketLimit = ScratchManager::_SCRATCH_ITEM_NUM;
// The results pay this flat sum for a watched multiplier when no coin was picked up.
constexpr int kFlatAdCoins = 10;

// Parses with exceptions turned off, so bad JSON comes back as a discarded value and is reported
// through `error` like an unreadable file.
std::optional<nlohmann::json> ReadJson(const fs::path& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path.string();
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json json = nlohmann::json::parse(text.str(), nullptr, false);
    if (json.is_discarded()) {
        error = path.string() + ": not valid JSON";
        return std::nullopt;
    }
    return json;
}

// ReadJson already names the path in its messages, so the path is put in front only of an error
// from the table's own FromJson.
template <typename Table>
std::optional<Table> ReadTable(const fs::path& assets, std::string_view name, std::string& error) {
    const fs::path path = assets / "Tables" / (std::string(name) + ".json");
    std::optional<nlohmann::json> json = ReadJson(path, error);
    if (!json) return std::nullopt;
    std::optional<Table> table = Table::FromJson(*json, error);
    if (!table) error = path.string() + ": " + error;
    return table;
}

// The same draws on every platform for the same seed, with fractions as well.
class Draws : public StageRandom {
public:
    using StageRandom::StageRandom;
    // Uniform in [0, 1), 53 bits.
    double Unit() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }
    // Uses up one draw whatever `p` is. Unit never reaches 1, so 0 never succeeds and 1 always
    // does.
    bool Chance(double p) { return Unit() < p; }
    // Uniform integer in [lo, hi].
    int Range(int lo, int hi) { return lo + static_cast<int>(Next() % static_cast<uint64_t>(hi - lo + 1)); }
};

// The results' weighted choice: walk the weights in order until a uniform draw over
// their sum is used up.
size_t Weighted(Draws& draws, const std::vector<double>& weights) {
    // The weights need not add up to 1. With weights 1 and 3 and a draw of 0.5, r starts at 2,
    // falls to 1 after the first row and to -2 after the second, so index 1 is chosen.
    const double sum = std::accumulate(weights.begin(), weights.end(), 0.0);
    double r = draws.Unit() * sum;
    for (size_t i = 0; i < weights.size(); ++i) {
        r -= weights[i];
        // The second test keeps a row of weight zero from being chosen when r is already 0, as
        // after a draw of exactly 0.
        if (r <= 0.0 && weights[i] > 0.0) return i;
    }
    // Reached when there are no weights, when all are zero, or when rounding leaves r a hair above
    // zero. Callers index a table with the result, so that table must have at least one row.
    return 0;
}

// The price depends on how many skins are still unowned, so it must be looked up again after every
// skin gained. -1 means no row matches; callers must test for it, since any balance of coins would
// cover it.
int PriceFor(const std::vector<PriceData::Param>& prices, int unowned) {
    for (const PriceData::Param& row : prices) {
        if (row.RemainingNum == unowned) return row.Price;
    }
    return -1;
}

// `owned` counts skins and board looks together. Looks are bought only once `unowned` is 0, so the
// count also tells which thing came last, and the ownership rows of Simulate rely on that order.
struct PlayerState {
    int coins = 0;
    int tickets = 0;
    int unowned = 0;
    int owned = 0;  // beyond the first skin
};

// One card: a normal prize on the first panel, the grand prize at most once on the
// later ones (always on the ninth when it has not come), normal prizes drawn from the
// rows' intervals, a row leaving the draw once it has filled its Max panels.
int PlayCard(const EconomyModel::Inputs& in, int panels, PlayerState& state, EconomyModel::Run& run,
             Draws& draws) {
    struct Entry {
        size_t row;
        double min, max;
        int placed = 0;
    };
    // Row 0 is the grand prize and stays out of this list. Each other row gets a stretch of [0, 1)
    // as wide as its Rate: rates 0.5 and 0.3 give [0, 0.5) and [0.5, 0.8). `row` keeps the index
    // into the prize table, which stays right when entries are erased.
    std::vector<Entry> rate;
    double sum = 0.0;
    for (size_t r = 1; r < in.prizes.size(); ++r) {
        rate.push_back({r, sum, sum + in.prizes[r].Rate});
        sum += in.prizes[r].Rate;
    }
    // Fixed for the whole card. That is enough because the grand prize comes at most once, so
    // `unowned` cannot drop below zero here.
    const bool skinPrize = state.unowned > 0;
    bool grandPlaced = false;
    int paid = 0;
    for (int scratched = 0; scratched < panels; ++scratched) {
        const int left = kPanels - scratched;  // panels not yet scratched, this one included
        bool grand = false;
        // On the first panel `left` equals kPanels, which is what rules the grand prize out there.
        if (left < kPanels && !grandPlaced) {
            // The high chance covers the last three panels of a full card. With nine panels, a
            // card that stops after three sees `left` at 9, 8 and 7, so it has two tries at the
            // low chance and neither the high chance nor the certain win.
            const float chance = left < 4 ? in.highChance : in.lowChance;
            // The chances are percentages, hence the factor 100.
            grand = draws.Unit() * 100.0 < chance || left == 1;
        }
        if (grand) {
            grandPlaced = true;
            ++run.prizeDraws[0];
            if (skinPrize) {
                --state.unowned;
                ++state.owned;
            } else {
                state.coins += in.prizes[0].AddParam;
                paid += in.prizes[0].AddParam;
                ++run.grandPrizeCoins;
            }
            continue;
        }
        // Every normal row has filled its Max, so the panel pays nothing, though it still counts
        // as scratched.
        if (rate.empty()) continue;
        const double x = draws.Unit();
        // Erasing a row leaves a gap in the intervals, which are not stretched to close it. A draw
        // that lands in a gap, or above the sum of the rates, goes to the first row still in the
        // list, so that row grows likelier as others fill up.
        size_t pick = 0;
        for (size_t i = rate.size(); i-- > 0;) {
            if (rate[i].min <= x && x < rate[i].max) {
                pick = i;
                break;
            }
        }
        const ScratchContentData::Param& row = in.prizes[rate[pick].row];
        ++run.prizeDraws[rate[pick].row];
        // Prizes of another type are counted as drawn but add nothing to the player's state.
        if (row.Item_Type == ScratchContentData::kTypeCoin) {
            state.coins += row.AddParam;
            paid += row.AddParam;
        }
        // Erase last: `row` refers to the prize table and not to this list, and `pick` means
        // nothing once the entry is gone.
        if (++rate[pick].placed >= row.Max) rate.erase(rate.begin() + static_cast<std::ptrdiff_t>(pick));
    }
    return paid;
}

// Takes the nearest rank, halves rounded up, with no blending of neighbours. For ten values the
// median is index floor(4.5 + 0.5) = 5, the upper of the middle two, and the 0.9 point is index
// floor(8.1 + 0.5) = 8. The input must be sorted in ascending order.
int Percentile(const std::vector<int>& sorted, double q) {
    if (sorted.empty()) return 0;
    const size_t i = static_cast<size_t>(std::floor(q * static_cast<double>(sorted.size() - 1) + 0.5));
    return sorted[std::min(i, sorted.size() - 1)];
}

// Stage 0 stands for "never" throughout the results, so it prints as a dash.
std::string StageText(int stage) { return stage > 0 ? std::to_string(stage) : "-"; }

// The k-th new thing (from 1): the skins after the first, then the board looks.
std::string ThingName(const EconomyModel::Inputs& in, int k) {
    // The first skin is owned from the start, so the first new thing is skin 2. With 10 skins, k =
    // 9 is skin 10 and k = 10 is look 1.
    char name[48];
    if (k + 1 <= in.skins)
        std::snprintf(name, sizeof name, "skin %d of %d", k + 1, in.skins);
    else
        std::snprintf(name, sizeof name, "look %d of %zu", k + 1 - in.skins, in.looks.size());
    return name;
}

}  // namespace

// Fails on the first required table that cannot be read and on the first stage whose solution is
// absent or does not clear. Advertisement settings and item layouts are optional and leave their
// defaults when unreadable.
std::optional<EconomyModel::Inputs> EconomyModel::Read(const fs::path& assets, std::string& error) {
    Inputs in;
    auto multipliers = ReadTable<GetCoinData>(assets, GetCoinData::TableName, error);
    if (!multipliers) return std::nullopt;
    in.multipliers = multipliers->Rows();
    // Gives the list exactly the number of rows the game reads: extra rows are dropped and a short
    // table is filled up with default rows.
    in.multipliers.resize(GetCoinData::kRowsRead);
    auto surprise = ReadTable<SurpriseData>(assets, SurpriseData::TableName, error);
    if (!surprise) return std::nullopt;
    in.surprise = surprise->Rows();
    in.surprise.resize(SurpriseData::kRowsRead);
    auto prizes = ReadTable<ScratchContentData>(assets, ScratchContentData::cSCRIPTABLE_OBJECT_NAME, error);
    if (!prizes) return std::nullopt;
    in.prizes = prizes->Rows();
    auto prices = ReadTable<PriceData>(assets, PriceData::TableName, error);
    if (!prices) return std::nullopt;
    in.prices = prices->Rows();
    auto skins = ReadTable<SelectSkinData>(assets, SelectSkinData::TableName, error);
    if (!skins) return std::nullopt;
    in.skins = static_cast<int>(skins->Rows().size());
    // A shop without the second shelf is still a shop.
    if (fs::exists(assets / "Tables" / (std::string(BoardLookData::TableName) + ".json"))) {
        auto looks = ReadTable<BoardLookData>(assets, BoardLookData::TableName, error);
        if (!looks) return std::nullopt;
        for (const auto& row : looks->Rows()) in.looks.push_back(row.Price);
    }
    auto stages = ReadTable<StageDataConfig>(assets, "StageDataConfig", error);
    if (!stages) return std::nullopt;

    // The scene values the results and the lottery start with.
    in.surpriseChance = ResultManager().SurpriseProbability;
    // A default-constructed manager is used only to read its starting chances, so the model
    // follows any change made to them there.
    const ScratchManager lottery;
    in.lowChance = lottery.m_fLowProbability;
    in.highChance = lottery.m_fHighProbability;
    // A missing settings file is not an error. Its message is thrown away and `adFill` keeps the
    // value Inputs starts with.
    std::string ignored;
    if (auto ads = ReadJson(assets / "Settings" / "Ads.json", ignored)) {
        const nlohmann::json& house = (*ads)["HouseAds"];
        if (house.is_object() && house["FillRate"].is_number()) in.adFill = house["FillRate"].get<double>();
    }

    // Must come before the loop, because StageSolution::Load is given a stage number and no
    // folder. Log echo is off while the stages play, and each way out below turns it on again.
    eng::AssetPaths::SetAssetRoot(assets);
    eng::Log::SetEchoToStderr(false);
    const int count = static_cast<int>(stages->Rows().size());
    for (int number = 1; number <= count; ++number) {
        Stage stage;
        // Numbers run from 1 in table order, and a stage that fails ends the whole read. So entry
        // i of `in.stages` is stage i + 1, which Simulate needs when it indexes by number - 1.
        stage.number = number;
        const std::string name = stages->Rows()[static_cast<size_t>(number - 1)].StageName;
        std::string layoutError;
        const fs::path layoutPath = assets / "Prefabs/MainGame/FieldItemData" / (name + ".json");
        // A layout that cannot be read leaves both layout counts at 0, and Unreached then reports
        // nothing lying off this stage's route.
        if (auto json = ReadJson(layoutPath, layoutError)) {
            if (auto layout = FieldItemLayoutBuilder::FromJson(*json, layoutError)) {
                stage.layoutCoins = static_cast<int>(layout->coins.size());
                for (const auto& ticket : layout->scratch) {
                    // Stages 2 to 4 show every ticket, stage 1 none on the first pass.
                    const bool shown = (number >= 2 && number <= 4) || (number != 1 && ticket.active);
                    stage.layoutTickets += shown ? 1 : 0;
                }
            }
        }
        const std::optional<StageSimulator::Drawing> drawing = StageSolution::Load(number);
        if (!drawing) {
            eng::Log::SetEchoToStderr(true);
            error = name + ": no shipped solution to play";
            return std::nullopt;
        }
        std::string playError;
        const StageSimulator::Outcome outcome =
            StageSimulator::Play(assets, number, *drawing, StageSimulator::RunOptions{}, &playError);
        if (outcome.result != StageSimulator::Result::Clear) {
            eng::Log::SetEchoToStderr(true);
            error = name + ": its shipped solution does not clear it" +
                    (playError.empty() ? "" : " (" + playError + ")");
            return std::nullopt;
        }
        // These are what the solution picked up, not what lies on the board. The income in the
        // model rests on them; the layout counts serve only to show the difference.
        stage.coins = outcome.coins;
        stage.tickets = outcome.tickets;
        in.stages.push_back(stage);
    }
    eng::Log::SetEchoToStderr(true);
    return in;
}

// `lossChance` must be below 1, or the retry loop would not end. The same inputs, player and seed
// give the same run.
EconomyModel::Run EconomyModel::Simulate(const Inputs& in, const Player& player, int players, uint64_t seed) {
    Run run;
    run.players = players;
    run.stages = static_cast<int>(in.stages.size());
    const int newSkins = std::max(0, in.skins - 1);
    // New things are indexed skins first and then looks, the order in which ThingName names them.
    const int things = newSkins + static_cast<int>(in.looks.size());
    // One row for each new thing and one column for each player, holding the stage after which it
    // was owned. The 0 filled in here remains for players who never get it.
    run.skinOwnedAt.assign(static_cast<size_t>(things), std::vector<int>(static_cast<size_t>(players), 0));
    run.coinsAfter.assign(in.stages.size(), std::vector<int>(static_cast<size_t>(players), 0));
    run.lotteryStages.assign(static_cast<size_t>(players), {});
    run.plays.assign(static_cast<size_t>(players), 0);
    run.prizeDraws.assign(in.prizes.size(), 0);
    run.multiplierDraws.assign(in.multipliers.size(), 0);
    run.surpriseDraws.assign(in.surprise.size(), 0);
    int64_t cards = 0, cardCoins = 0, clears = 0, resultCoins = 0;

    std::vector<double> multiplierWeights, surpriseWeights;
    for (const auto& row : in.multipliers) multiplierWeights.push_back(row.Probability);
    for (const auto& row : in.surprise) surpriseWeights.push_back(row.Probability);

    for (int p = 0; p < players; ++p) {
        // Each player has a separate stream, so raising the number of players leaves the earlier
        // ones unchanged. The multiplier is larger than any int, so neighbouring seeds do not give
        // two players the same stream.
        Draws draws(seed * 0x100000001B3ull + static_cast<uint64_t>(p) + 1);
        PlayerState state;
        state.unowned = newSkins;
        size_t looksOwned = 0;
        // One stage can bring several things, for instance a skin from the card and another from
        // the shop, so each index from `before` up to the new count is stamped with this stage.
        auto noteOwned = [&](int stage, int before) {
            for (int k = before; k < state.owned && k < things; ++k)
                run.skinOwnedAt[static_cast<size_t>(k)][static_cast<size_t>(p)] = stage;
        };
        for (const Stage& stage : in.stages) {
            const int before = state.owned;
            int tries = 1;
            while (draws.Chance(player.lossChance)) ++tries;
            run.plays[static_cast<size_t>(p)] += tries;

            // The clear: tickets first (capped), then the results pay.
            state.tickets = std::min(kTicketLimit, state.tickets + stage.tickets);
            // One draw settles whether an advertisement is available for both the multiplier and
            // the surprise box of this clear.
            const bool adReady = draws.Chance(in.adFill);
            int pay = stage.coins;
            if (stage.coins > 0) {
                // The row is drawn and counted even when no advertisement follows, which is why
                // Unreached adds the multiplier counts of both runs. Only the payment depends on
                // the advertisement: 4 coins at x3 pay 12 with it and 4 without.
                const size_t row = Weighted(draws, multiplierWeights);
                ++run.multiplierDraws[row];
                if (player.ads && adReady) pay = stage.coins * in.multipliers[row].MultipleCoin;
            } else if (player.ads && adReady) {
                pay = kFlatAdCoins;
            }
            // Range stands first so that its draw is used up whether or not an advertisement is
            // ready.
            const bool box = draws.Range(1, 100) <= in.surpriseChance && adReady;
            if (box && player.ads) {
                const size_t row = Weighted(draws, surpriseWeights);
                ++run.surpriseDraws[row];
                // Row 0 gives a ticket. With the tickets already full it pays that row's coins
                // instead, as the other rows do. A ticket won here can open the lottery after this
                // same stage.
                if (row == 0 && state.tickets < kTicketLimit) {
                    ++state.tickets;
                } else {
                    pay += in.surprise[row].CoinNum;
                }
            }
            state.coins += pay;
            resultCoins += pay;
            ++clears;

            // The lottery comes after the pay and before the shop, so coins from a card can be
            // spent at once and a skin won there already changes the next price.
            if (state.tickets >= kTicketLimit) {
                // The refill advertisement gives three more tickets while panels are left.
                int panels = kTicketLimit;
                while (player.ads && panels < kPanels && draws.Chance(in.adFill)) panels += kTicketLimit;
                // With a limit of 3 and nine panels, a card has 3, 6 or 9 panels, and always 3
                // without advertisements. The clamp keeps a card within its panels should the two
                // constants stop dividing evenly.
                cardCoins += PlayCard(in, std::min(panels, kPanels), state, run, draws);
                ++cards;
                state.tickets = 0;
                run.lotteryStages[static_cast<size_t>(p)].push_back(stage.number);
            }

            // The shop: a random unowned skin whenever the coins reach its price.
            for (int price = PriceFor(in.prices, state.unowned);
                 state.unowned > 0 && price >= 0 && state.coins >= price;
                 price = PriceFor(in.prices, state.unowned)) {
                state.coins -= price;
                --state.unowned;
                ++state.owned;
            }
            // Looks are sold in table order and only after the last skin. An expensive look
            // therefore holds back cheaper ones behind it.
            while (state.unowned == 0 && looksOwned < in.looks.size() &&
                   state.coins >= in.looks[looksOwned]) {
                state.coins -= in.looks[looksOwned++];
                ++state.owned;
            }
            // Runs after both the lottery and the shop so that gains from either are recorded
            // under this stage.
            noteOwned(stage.number, before);
            run.coinsAfter[static_cast<size_t>(stage.number - 1)][static_cast<size_t>(p)] = state.coins;
        }
    }
    // The average over all cards of all players, skins left out; a run without a card gives 0. The
    // next average likewise covers everything a clear pays, multipliers and box coins included.
    run.cardCoins = cards ? static_cast<double>(cardCoins) / static_cast<double>(cards) : 0.0;
    run.fieldCoins = clears ? static_cast<double>(resultCoins) / static_cast<double>(clears) : 0.0;
    return run;
}

// Works on its own copy, which it rewrites and sorts. For {0, 12, 15} the order becomes 12, 15,
// never: the median is 15 and p90 returns to 0. Sorted as plain zeros, "never" would count as the
// earliest stage.
EconomyModel::Spread EconomyModel::StageSpread(std::vector<int> stages) {
    // "Never" sorts after every stage.
    for (int& s : stages) s = s > 0 ? s : INT32_MAX;
    std::sort(stages.begin(), stages.end());
    Spread spread{Percentile(stages, 0.1), Percentile(stages, 0.5), Percentile(stages, 0.9)};
    for (int* s : {&spread.p10, &spread.median, &spread.p90}) *s = *s == INT32_MAX ? 0 : *s;
    return spread;
}

EconomyModel::Spread EconomyModel::ValueSpread(std::vector<int> values) {
    std::sort(values.begin(), values.end());
    return {Percentile(values, 0.1), Percentile(values, 0.5), Percentile(values, 0.9)};
}

// Judges medians over the players, so single unlucky players raise no problem. `plain` must be the
// run without advertisements.
std::vector<std::string> EconomyModel::PacingProblems(const Inputs& in, const Run& plain, const Run& ads) {
    std::vector<std::string> problems;
    const int last = plain.stages;
    const auto say = [&](const char* format, auto... args) {
        char line[256];
        std::snprintf(line, sizeof line, format, args...);
        problems.emplace_back(line);
    };
    // Without advertisements something new every 6 to 10 stages, give or take one gap.
    int lastOwned = 0;
    // Counts the board looks as well as the skins.
    const int newSkins = static_cast<int>(plain.skinOwnedAt.size());
    for (int k = 1; k <= newSkins; ++k) {
        const int at = StageSpread(plain.skinOwnedAt[static_cast<size_t>(k - 1)]).median;
        // The window for the k-th thing widens with k: stages 0 to 16 for the first, 12 to 36 for
        // the third. A thing never owned is a problem only if the run is long enough to reach
        // `latest`.
        const int earliest = 6 * k - 6, latest = 10 * k + 6;
        if (at > 0 && at < earliest)
            say("without ads %s is owned by stage %d, before stage %d (faster than one in 6)",
                ThingName(in, k).c_str(), at, earliest);
        if ((at == 0 && latest <= last) || at > latest)
            say("without ads %s is owned by stage %s, after stage %d (slower than one in 10)",
                ThingName(in, k).c_str(), StageText(at).c_str(), latest);
        if (at > 0) lastOwned = at;
        const int withAds = StageSpread(ads.skinOwnedAt[static_cast<size_t>(k - 1)]).median;
        // A thing never owned without advertisements counts as owned one stage past the last, and
        // one owned too early is raised to `earliest`. For the third thing owned at stage 20 the
        // bound is 10, so stage 9 with advertisements is reported.
        const int bound = std::max(at > 0 ? at : last + 1, earliest) / 2;
        if (withAds > 0 && withAds < bound)
            say("with ads %s is owned by stage %d, more than twice as fast as without (%s)",
                ThingName(in, k).c_str(), withAds, StageText(at).c_str());
    }
    // Something new to the last pack: owning everything long before the end leaves the
    // last stages with nothing to play for.
    if (newSkins > 0 && StageSpread(plain.skinOwnedAt.back()).median > 0 && last - lastOwned > 10)
        say("without ads everything is owned by stage %d, %d stages before the last", lastOwned,
            last - lastOwned);

    // A lottery every 5 to 10 stages (the player without ads, whose tickets come only
    // from the field).
    if (!plain.lotteryStages.empty()) {
        // The first player can speak for all: without advertisements tickets depend on the stages
        // alone, so everyone visits the lottery after the same stages.
        const std::vector<int>& visits = plain.lotteryStages.front();
        // Starting at 0 measures the first wait from before stage 1, so a first lottery after
        // stage 11 is reported as too late. The test for lotteries too close together skips that
        // first wait.
        int previous = 0;
        for (const int at : visits) {
            if (at - previous > 10)
                say("no lottery from stage %d to stage %d (%d stages)", previous + 1, at, at - previous);
            if (previous > 0 && at - previous < 5)
                say("lotteries after stages %d and %d, only %d apart", previous, at, at - previous);
            previous = at;
        }
        if (last - previous > 10)
            say("no lottery after stage %d (%d stages to the last)", previous, last - previous);
    }

    // Lottery coins in proportion to what a stage pays: a card without advertisements
    // pays the coins of 2 to 5 stages.
    if (plain.fieldCoins > 0.0) {
        // Compares two averages of the same run: a card of 30 coins against clears of 10 coins is
        // worth 3 stages and passes.
        const double stagesWorth = plain.cardCoins / plain.fieldCoins;
        if (stagesWorth < 2.0 || stagesWorth > 5.0)
            say("a lottery card pays %.1f coins, %.1f stages' worth (2 to 5 wanted)", plain.cardCoins,
                stagesWorth);
    }
    // Once every skin is owned the grand prize pays coins: enough for a board look.
    if (!in.prizes.empty() && !in.looks.empty()) {
        const int cheapest = *std::min_element(in.looks.begin(), in.looks.end());
        if (in.prizes[0].AddParam < cheapest)
            say("with every skin owned the grand prize pays %d coins, less than the cheapest board look (%d)",
                in.prizes[0].AddParam, cheapest);
    }
    return problems;
}

// Draw counts come from a sample, so with few players a rare row can be listed although it is
// possible. Prices and items off the route are checked directly from the inputs.
std::vector<std::string> EconomyModel::Unreached(const Inputs& in, const Run& plain, const Run& ads) {
    std::vector<std::string> out;
    for (size_t r = 1; r < in.prizes.size(); ++r) {
        if (plain.prizeDraws[r] + ads.prizeDraws[r] == 0)
            out.push_back("lottery prize Item_No " + std::to_string(in.prizes[r].Item_No) +
                          " is never drawn");
    }
    if (plain.prizeDraws.empty() || plain.prizeDraws[0] + ads.prizeDraws[0] == 0)
        out.push_back("the lottery's grand prize is never won");
    for (size_t r = 0; r < in.multipliers.size(); ++r) {
        if (plain.multiplierDraws[r] + ads.multiplierDraws[r] == 0)
            out.push_back("multiplier x" + std::to_string(in.multipliers[r].MultipleCoin) +
                          " is never drawn");
    }
    for (size_t r = 0; r < in.surprise.size(); ++r) {
        // Only the run with advertisements counts here, since Simulate opens no box without them.
        if (ads.surpriseDraws[r] == 0)
            out.push_back("surprise box row " + std::to_string(r) + " is never drawn");
    }
    // Covers each count the shop can meet, from all skins but the first unowned down to one. A gap
    // matters because the shop stops selling at that count, and the looks wait behind the skins.
    for (int unowned = 1; unowned < in.skins; ++unowned) {
        if (PriceFor(in.prices, unowned) < 0)
            out.push_back("no price for a skin with " + std::to_string(unowned) +
                          " unowned: the shop cannot sell it");
    }
    for (const Stage& stage : in.stages) {
        if (stage.coins < stage.layoutCoins || stage.tickets < stage.layoutTickets) {
            char line[160];
            std::snprintf(line, sizeof line,
                          "Stage%02d: %d coin(s) and %d ticket(s) lie off the shipped solution's route",
                          stage.number, stage.layoutCoins - stage.coins, stage.layoutTickets - stage.tickets);
            out.emplace_back(line);
        }
    }
    return out;
}

// Walks the rows of both runs by the indexes of `plain`, so both need the same inputs.
std::string EconomyModel::Report(const Inputs& in, const Run& plain, const Run& ads) {
    std::ostringstream out;
    char line[256];
    int coins = 0, tickets = 0;
    for (const Stage& s : in.stages) {
        coins += s.coins;
        tickets += s.tickets;
    }
    std::snprintf(line, sizeof line,
                  "%d stages: %d field coins (%.2f a stage), %d tickets on the solutions' routes; %d skins; "
                  "%d players\n",
                  plain.stages, coins, plain.stages ? double(coins) / plain.stages : 0.0, tickets, in.skins,
                  plain.players);
    out << line;
    out << "tickets after stage:";
    for (const Stage& s : in.stages)
        if (s.tickets > 0) {
            out << ' ' << s.number;
            if (s.tickets > 1) out << 'x' << s.tickets;
        }
    out << "\n\n";

    out << "owned by stage          no ads (p10 median p90)    ads (p10 median p90)\n";
    for (size_t k = 0; k < plain.skinOwnedAt.size(); ++k) {
        const Spread a = StageSpread(plain.skinOwnedAt[k]), b = StageSpread(ads.skinOwnedAt[k]);
        std::snprintf(line, sizeof line, "  %-20s  %4s %4s %4s              %4s %4s %4s\n",
                      ThingName(in, static_cast<int>(k) + 1).c_str(), StageText(a.p10).c_str(),
                      StageText(a.median).c_str(), StageText(a.p90).c_str(), StageText(b.p10).c_str(),
                      StageText(b.median).c_str(), StageText(b.p90).c_str());
        out << line;
    }
    out << "\ncoins held after stage  no ads (p10 median p90)    ads (p10 median p90)\n";
    // Every tenth stage only; stage s lies at index s - 1.
    for (int s = 10; s <= plain.stages; s += 10) {
        const Spread a = ValueSpread(plain.coinsAfter[static_cast<size_t>(s - 1)]);
        const Spread b = ValueSpread(ads.coinsAfter[static_cast<size_t>(s - 1)]);
        std::snprintf(line, sizeof line, "  %4d                  %5d %5d %5d           %5d %5d %5d\n", s,
                      a.p10, a.median, a.p90, b.p10, b.median, b.p90);
        out << line;
    }
    for (const auto& [name, run] : {std::pair<const char*, const Run*>{"no ads", &plain}, {"ads", &ads}}) {
        std::vector<int> visits, plays;
        for (const auto& v : run->lotteryStages) visits.push_back(static_cast<int>(v.size()));
        for (const int n : run->plays) plays.push_back(n);
        const Spread v = ValueSpread(visits), t = ValueSpread(plays);
        std::snprintf(
            line, sizeof line,
            "\n%s: lottery visits %d (p10 %d, p90 %d), a card pays %.1f coins; a clear pays %.2f coins; "
            "tries %d for %d stages",
            name, v.median, v.p10, v.p90, run->cardCoins, run->fieldCoins, t.median, run->stages);
        out << line;
        if (!run->lotteryStages.empty()) {
            out << "\n  lotteries after stage:";
            // Lists the visits of the first player only. With advertisements this is one example
            // among differing players, while the figures above it cover them all.
            for (const int at : run->lotteryStages.front()) out << ' ' << at;
        }
    }
    out << "\n";
    const std::vector<std::string> unreached = Unreached(in, plain, ads);
    out << "\nnever reached: " << (unreached.empty() ? "nothing" : "") << "\n";
    for (const std::string& u : unreached) out << "  " << u << "\n";
    const std::vector<std::string> problems = PacingProblems(in, plain, ads);
    out << "pacing: " << (problems.empty() ? "as the rules ask" : "") << "\n";
    for (const std::string& p : problems) out << "  " << p << "\n";
    return out.str();
}

// Returns positions on the solution's routes where no item lies yet. Failures return an empty list
// with `error` set, but an empty list without an error is also possible, so pass `error` in empty
// and test it afterwards.
std::vector<std::array<float, 3>> EconomyModel::FreeRouteSpots(const fs::path& assets, int stage,
                                                               std::string& error) {
    char name[16];
    std::snprintf(name, sizeof name, "Stage%02d", stage);
    std::ifstream in(assets / "StageJson" / (std::string(name) + ".json"), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    MapDataJson map;
    if (!in || !MapDataToJson::ParseRecord(text.str(), map, error)) {
        if (error.empty()) error = std::string(name) + ": no map";
        return {};
    }
    std::optional<nlohmann::json> layoutJson =
        ReadJson(assets / "Prefabs/MainGame/FieldItemData" / (std::string(name) + ".json"), error);
    std::optional<FieldItemLayoutBuilder::Layout> layout;
    if (layoutJson) layout = FieldItemLayoutBuilder::FromJson(*layoutJson, error);
    if (!layout) return {};
    // Set before the catalogue and the solution are asked for, since neither call is given the
    // folder.
    eng::AssetPaths::SetAssetRoot(assets);
    const TileCatalogue* catalogue = TileCatalogue::Shared();
    const std::optional<StageSimulator::Drawing> drawing = StageSolution::Load(stage);
    if (!catalogue || !drawing) {
        error = std::string(name) + ": no tile catalogue or shipped solution";
        return {};
    }
    StageSimulator sim(assets, stage);
    // Draw returns a text that is empty on success. The routes can be traced only after the
    // solution has been drawn.
    if (!sim.Ready() || !sim.Draw(*drawing).empty()) {
        error = std::string(name) + ": the shipped solution cannot be drawn";
        return {};
    }
    const StageSimulator::RouteTrace routes = sim.TraceRoutes();
    std::vector<std::array<float, 3>> spots;
    // An item blocks a square around it, less than 1 away in both x and z, and hidden tickets
    // block as well. Spots already found are compared exactly, which works because a tile crossed
    // by two routes yields the very same computed position.
    const auto taken = [&](const eng::Vector3& p) {
        for (const auto* items : {&layout->coins, &layout->scratch})
            for (const auto& item : *items)
                if (std::abs(item.position.x - p.x) < 1.0f && std::abs(item.position.z - p.z) < 1.0f)
                    return true;
        for (const auto& spot : spots)
            if (spot[0] == p.x && spot[2] == p.z) return true;
        return false;
    };
    for (const auto& tiles : routes.tiles) {
        // Leaves out the first and last tile of each route. Writing k + 1 < size rather than k <
        // size - 1 keeps an empty route from wrapping round to a huge unsigned bound.
        for (size_t k = 1; k + 1 < tiles.size(); ++k) {
            const Vector2Int c = tiles[k];
            // The map is stored row by row: on a board 6 wide, tile (2, 3) is at 3 * 6 + 2 = 20.
            // Values outside the catalogue are skipped before they are used as an index.
            const int v = map.MapData[static_cast<size_t>(c.y * map.MapWidth + c.x)];
            if (v < 0 || v >= static_cast<int>(catalogue->tiles.size())) continue;
            const TileCatalogue::Tile& tile = catalogue->tiles[static_cast<size_t>(v)];
            // Keeps only one-cell panels that carry track.
            if (tile.size != 1 || tile.type != PanelBreed::ePanelType::Panel || tile.tracks.empty()) continue;
            const eng::Vector3 p = StageManager::PanelLocalPosition(c.x, c.y, map.MapWidth, map.MapHeight);
            if (!taken(p)) spots.push_back({p.x, 1.0f, p.z});
        }
    }
    return spots;
}
