/*
 * Brute-force search over the lines a player could draw, in two stages: a cheap route test on one
 * reused board, then full simulated runs of the drawings that pass. AreaChoices lists the line
 * sets of one draw area, and both public methods combine one set per area by counting through the
 * indices in `pick`. Solve stops at the first clear, while SurveyAll plays every routed drawing
 * and gathers counts. The test board must be gone before the first run starts.
 */
#include "src/game/StageSolver.h"

#include <memory>
#include <utility>
#include <vector>

namespace {

using Drawing = StageSimulator::Drawing;
using AreaLines = StageSimulator::AreaLines;

// Beyond this many candidates the search gives up rather than run for hours.
constexpr long long kMaxDrawings = 2'000'000;

// Every way to fill `slots` line slots with pairs of distinct anchors, no anchor twice.
void Choices(const std::vector<std::string>& anchors, int slots, size_t firstPair,
             std::vector<std::pair<size_t, size_t>>& pairs, std::vector<bool>& used, AreaLines& current,
             std::vector<AreaLines>& out) {
    // Each full set is copied out, because `current` goes on being changed by the callers up the
    // recursion.
    if (static_cast<int>(current.size()) == slots) {
        out.push_back(current);
        return;
    }
    // Going on from p + 1 keeps pairs in rising order, so a set of lines comes out once and not
    // again in another order. Anchors 0 to 3 with two slots give three sets: 01+23, 02+13 and
    // 03+12.
    for (size_t p = firstPair; p < pairs.size(); ++p) {
        const auto [a, b] = pairs[p];
        if (used[a] || used[b]) continue;
        used[a] = used[b] = true;
        current.push_back({anchors[a], anchors[b]});
        Choices(anchors, slots, p + 1, pairs, used, current, out);
        // Undo both changes before the next pair, or its anchors would stay blocked for the
        // sibling branches.
        current.pop_back();
        used[a] = used[b] = false;
    }
}

std::vector<AreaLines> AreaChoices(const StageSimulator::AreaInfo& area) {
    std::vector<std::pair<size_t, size_t>> pairs;
    for (size_t i = 0; i < area.anchors.size(); ++i) {
        for (size_t j = i + 1; j < area.anchors.size(); ++j) pairs.emplace_back(i, j);
    }
    std::vector<bool> used(area.anchors.size(), false);
    AreaLines current;
    std::vector<AreaLines> out;
    // With zero slots the recursion would report one empty set at once; the guard returns no
    // choices instead, which callers take as an area that can't be connected.
    if (area.slots > 0) Choices(area.anchors, area.slots, 0, pairs, used, current, out);
    return out;
}

}  // namespace

std::optional<StageSolver::Solution> StageSolver::Solve(const std::filesystem::path& assets, int stageNumber,
                                                        std::string* error, Stats* stats) {
    Stats local;
    // Counting goes straight into the caller's Stats when given, so the candidate limit below is
    // measured from the value `drawings` already holds.
    Stats& s = stats ? *stats : local;
    if (error) error->clear();

    // One board to try the routes of every candidate on; nothing runs on it. It goes
    // before the runs, which need the game's singletons to themselves.
    auto board = std::make_unique<StageSimulator>(assets, stageNumber);
    if (!board->Ready()) {
        if (error) *error = board->Error();
        return std::nullopt;
    }
    // Trains only set off once every draw area is connected; a board without any never starts.
    if (board->Areas().empty()) return std::nullopt;
    std::vector<std::vector<AreaLines>> choices;
    for (const StageSimulator::AreaInfo& area : board->Areas()) {
        choices.push_back(AreaChoices(area));
        // An area that cannot take its lines can never be connected.
        if (choices.back().empty()) return std::nullopt;
    }

    std::vector<Drawing> routed;
    std::vector<size_t> pick(choices.size(), 0);
    for (bool more = true; more;) {
        if (++s.drawings > kMaxDrawings) {
            if (error) *error = "more than " + std::to_string(kMaxDrawings) + " candidate drawings";
            return std::nullopt;
        }
        Drawing drawing;
        for (size_t i = 0; i < choices.size(); ++i) drawing.push_back(choices[i][pick[i]]);
        // The board is shared by all candidates, so lines of the previous one have to go first.
        board->EraseAllLines();
        if (board->Draw(drawing).empty() && board->RoutesReachGoals()) routed.push_back(std::move(drawing));
        // Next combination, the last area turning fastest.
        more = false;
        // Works like an odometer: an index that runs over returns to 0 and carries to the area
        // before it. With 3 and 2 choices the picks run 00, 01, 10, 11, 20, 21; then both wrap,
        // `more` stays false and the loop ends.
        for (size_t i = choices.size(); i-- > 0;) {
            if (++pick[i] < choices[i].size()) {
                more = true;
                break;
            }
            pick[i] = 0;
        }
    }
    s.routed = static_cast<long long>(routed.size());
    board.reset();

    // Only a full run with time, speed and every train together decides.
    for (const Drawing& drawing : routed) {
        ++s.played;
        std::string problem;
        StageSimulator::Outcome outcome =
            StageSimulator::Play(assets, stageNumber, drawing, StageSimulator::RunOptions{}, &problem);
        // A run that could not be made ends the search with an error, so that an empty `error`
        // still means every routed drawing was really played.
        if (!problem.empty()) {
            if (error) *error = problem;
            return std::nullopt;
        }
        if (outcome.result == StageSimulator::Result::Clear) return Solution{drawing, std::move(outcome)};
    }
    return std::nullopt;
}

std::optional<StageSolver::Survey> StageSolver::SurveyAll(const std::filesystem::path& assets, int stageNumber,
                                                          std::string* error) {
    if (error) error->clear();
    Survey survey;
    std::vector<std::vector<AreaLines>> choices;
    std::vector<Drawing> routed;
    {
        // The enclosing block destroys this board before the runs below.
        StageSimulator board(assets, stageNumber);
        if (!board.Ready()) {
            if (error) *error = board.Error();
            return std::nullopt;
        }
        survey.trains = board.TrainCount();
        // Product of the choices per area. It becomes 0 without areas or when one has no choices;
        // the survey is then still returned, with no candidates tried.
        long long total = board.Areas().empty() ? 0 : 1;
        for (const StageSimulator::AreaInfo& area : board.Areas()) {
            choices.push_back(AreaChoices(area));
            survey.areaChoices.push_back(static_cast<long long>(choices.back().size()));
            survey.slots += area.slots;
            total *= static_cast<long long>(choices.back().size());
            // Checked after every factor, so the product is at most kMaxDrawings before the next
            // multiplication.
            if (total > kMaxDrawings) {
                if (error) *error = "more than " + std::to_string(kMaxDrawings) + " candidate drawings";
                return std::nullopt;
            }
        }
        survey.drawings = total;
        std::vector<size_t> pick(choices.size(), 0);
        for (long long n = 0; n < total; ++n) {
            Drawing drawing;
            for (size_t i = 0; i < choices.size(); ++i) drawing.push_back(choices[i][pick[i]]);
            board.EraseAllLines();
            if (board.Draw(drawing).empty() && board.RoutesReachGoals()) routed.push_back(std::move(drawing));
            for (size_t i = choices.size(); i-- > 0;) {
                if (++pick[i] < choices[i].size()) break;
                pick[i] = 0;
            }
        }
    }
    survey.routed = static_cast<long long>(routed.size());
    for (const Drawing& drawing : routed) {
        // Counted before the run, so the clearing one is included: a first clear on the third run
        // gives 3. If nothing clears, it equals `routed`.
        if (!survey.first) ++survey.playedBeforeClear;
        std::string problem;
        StageSimulator::Outcome outcome =
            StageSimulator::Play(assets, stageNumber, drawing, StageSimulator::RunOptions{}, &problem);
        if (!problem.empty()) {
            if (error) *error = problem;
            return std::nullopt;
        }
        if (outcome.result != StageSimulator::Result::Clear) continue;
        ++survey.clears;
        if (!survey.first) survey.first = Solution{drawing, std::move(outcome)};
    }
    if (survey.first) {
        // Tracing needs the lines on a board again, so the winning drawing is redrawn on a new
        // one. If that fails, `firstRoutes` keeps its default and the survey is returned all the
        // same.
        StageSimulator board(assets, stageNumber);
        if (board.Ready() && board.Draw(survey.first->drawing).empty()) survey.firstRoutes = board.TraceRoutes();
    }
    return survey;
}
