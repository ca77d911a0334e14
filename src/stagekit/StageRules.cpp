/*
 * Checks a whole run of stages against rules about their difficulty, variety and order, and
 * reports each breach as a line of text. Gather does the slow part for one stage: it reads the
 * map, lets the solver survey it and condenses both into a Facts record. CardsOf lists which stage
 * introduces which idea. Check then works on those records alone, without files or solver, and
 * sends each rule to a helper that appends its lines to a shared list. An empty result means that
 * the rules asked for hold.
 */
#include "src/stagekit/StageRules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "src/board/MapDataToJson.h"
#include "src/board/StageManager.h"
#include "src/stagekit/StageGrade.h"
#include "src/stagekit/StageSimulator.h"
#include "src/stagekit/StageSolver.h"
#include "src/stagekit/StageValidator.h"

namespace {

using Facts = StageRules::Facts;

// The "After" limits exclude their own stage: with 6, stage 7 is the first one counted. The shares
// and the reach are minimums that a value may equal, while kMostBlank and kOrderPlaces are
// maximums that it may equal.
constexpr int kCollisionsAfter = 6;
constexpr double kCollisionsShare = 0.8;
constexpr int kTimingAfter = 16;
constexpr double kTimingShare = 0.6;
constexpr int kReachAfter = 10;
constexpr double kLeastReach = 4.0;
constexpr int kTwoAnchorsAfter = 4;
// Counted from the card's stage with the end included: a card on stage 3 looks at stages 4 to 8.
constexpr int kComesBackWithin = 5;
constexpr int kLaterStages = 3;
constexpr int kBlankAfter = 20;
constexpr double kMostBlank = 0.5;
constexpr int kOrderPlaces = 12;

std::string Name(int number) { return StageManager::StageName(number); }

std::string Percent(double share) {
    // Rounds to the nearest whole percent for display only, so 0.625 reads "63 %"; the rules
    // compare the unrounded shares.
    return std::to_string(static_cast<int>(std::lround(share * 100.0))) + " %";
}

// "Stage07, Stage09 and 3 more"
std::string List(const std::vector<int>& numbers) {
    // Names at most eight stages to keep a report line short; eleven numbers give eight names and
    // "and 3 more".
    std::string text;
    const size_t shown = std::min<size_t>(numbers.size(), 8);
    for (size_t k = 0; k < shown; ++k) text += (k ? ", " : "") + Name(numbers[k]);
    if (numbers.size() > shown) text += " and " + std::to_string(numbers.size() - shown) + " more";
    return text;
}

// A share of the stages after `after` that keep `keeps`; a line when it is below `least`.
template <typename Keeps>
void Share(const std::vector<Facts>& stages, int after, double least, const std::string& what, Keeps keeps,
           std::vector<std::string>& out) {
    // Collects the stages that fail the test, because the report names them and the share follows
    // from their count. With 10 stages counted and 3 missing, the share is 0.7, which breaks a
    // minimum of 0.8.
    std::vector<int> missing;
    int counted = 0;
    for (const Facts& f : stages) {
        if (f.number <= after) continue;
        ++counted;
        if (!keeps(f)) missing.push_back(f.number);
    }
    // With no stage past the limit there is nothing to judge, and the division below would have a
    // zero divisor.
    if (counted == 0) return;
    const double share = static_cast<double>(counted - static_cast<int>(missing.size())) / counted;
    // The small margin keeps a share that equals the minimum, such as 4 of 5 against 0.8, from
    // failing through floating-point rounding.
    if (share + 1e-9 >= least) return;
    out.push_back(Percent(share) + " of the stages after stage " + std::to_string(after) + " have " + what +
                  " (at least " + Percent(least) + "); none on " + List(missing));
}

bool Shows(const Facts& f, eStageIdea idea) {
    return std::find(f.ideas.begin(), f.ideas.end(), idea) != f.ideas.end();
}

// What each card warns of, as the grade sees it: trains that can meet, or an area whose
// lines take a real decision.
bool MistakePossible(const Facts& f, eStageIdea idea, std::string& needs) {
    // Every idea that is not one of the three area ideas falls to the default and is judged by
    // collisions, so a new area idea needs its own case here. The text in needs is set whatever
    // the answer, and the caller uses it only when the answer is false.
    switch (idea) {
        case eStageIdea::TwoLineArea:
        case eStageIdea::ThreeLineArea:
        case eStageIdea::BigArea:
            needs = "an area with a choice (choices=0)";
            return f.decisions > 0;
        default:
            needs = "a drawing where trains meet (collisions=0)";
            return f.collisions > 0;
    }
}

void MedianReach(const std::vector<Facts>& stages, std::vector<std::string>& out) {
    // Works on a copy of the values, since sorting must not reorder the stages the other rules
    // read.
    std::vector<double> reach;
    for (const Facts& f : stages) {
        if (f.number > kReachAfter) reach.push_back(f.reach);
    }
    if (reach.empty()) return;
    std::sort(reach.begin(), reach.end());
    const size_t n = reach.size();
    // An even count takes the mean of the middle two: 2, 3, 5 and 6 give 4.0, which still meets
    // the minimum.
    const double median = n % 2 ? reach[n / 2] : 0.5 * (reach[n / 2 - 1] + reach[n / 2]);
    if (median < kLeastReach) {
        char text[160];
        std::snprintf(text, sizeof text, "the median reach after stage %d is %.1f tiles (at least %.0f)",
                      kReachAfter, median, kLeastReach);
        out.emplace_back(text);
    }
}

void TwoAnchorAreas(const std::vector<Facts>& stages, std::vector<std::string>& out) {
    for (const Facts& f : stages) {
        if (f.number <= kTwoAnchorsAfter) continue;
        for (const Vector2Int& cell : f.twoAnchorAreas) {
            out.push_back(Name(f.number) + ": the draw area at column " + std::to_string(cell.x) + ", row " +
                          std::to_string(cell.y) + " keeps only two anchors");
        }
    }
}

void CardsComeBack(const std::vector<Facts>& stages, const std::vector<StageRules::Card>& cards,
                   std::vector<std::string>& out) {
    // Each card is held to three separate demands, so one card can add up to three lines. If its
    // idea shows on stages 9, 10 and 12 after a card on stage 3, the count of three is enough, but
    // none lies within stages 4 to 8 and the first line is reported.
    for (const StageRules::Card& card : cards) {
        const std::string idea(StageIdeas::Name(card.idea));
        int later = 0;
        bool soon = false;
        // Stays null when the card's stage is not among the given stages; the check of its board
        // is then skipped, while the two about later stages still run.
        const Facts* own = nullptr;
        for (const Facts& f : stages) {
            if (f.number == card.stage) own = &f;
            // The card's own stage does not count as a return of the idea, so own has to be picked
            // up before this skip.
            if (f.number <= card.stage || !Shows(f, card.idea)) continue;
            ++later;
            soon = soon || f.number <= card.stage + kComesBackWithin;
        }
        const std::string where = Name(card.stage) + ": the " + idea + " card";
        if (!soon)
            out.push_back(where + "'s idea comes back on no stage within " +
                          std::to_string(kComesBackWithin));
        if (later < kLaterStages)
            out.push_back(where + "'s idea is on " + std::to_string(later) + " later stage(s) (at least " +
                          std::to_string(kLaterStages) + ")");
        std::string needs;
        // MistakePossible fills needs during the condition, before the message reads it.
        if (own && !MistakePossible(*own, card.idea, needs))
            out.push_back(where + " warns of a mistake its board does not allow: it needs " + needs);
    }
}

void Blank(const std::vector<Facts>& stages, std::vector<std::string>& out) {
    for (const Facts& f : stages) {
        // Exactly half blank passes: on 64 cells, 32 are accepted and 33 are reported.
        if (f.number > kBlankAfter && f.blank > kMostBlank + 1e-9)
            out.push_back(Name(f.number) + ": " + Percent(f.blank) + " of the board is blank (at most " +
                          Percent(kMostBlank) + ")");
    }
}

void GradeOrder(const std::vector<Facts>& stages, std::vector<std::string>& out) {
    // Ranks the stages from lowest to highest score and compares each rank with the stage number.
    // This only makes sense when the list holds the stages from 1 up without gaps; a list with
    // stage 30 alone would rank it 1 and report it.
    std::vector<std::pair<int, int>> byScore;  // (score, stage)
    for (const Facts& f : stages) byScore.emplace_back(f.score, f.number);
    // Pairs compare by score first and then by number, so stages with equal scores rank in stage
    // order.
    std::stable_sort(byScore.begin(), byScore.end());
    for (size_t rank = 0; rank < byScore.size(); ++rank) {
        const auto [score, number] = byScore[rank];
        // Ranks start at 0 and stage numbers at 1, hence the added one. Third place is 12 away
        // from stage 15, which passes, and 13 away from stage 16, which is reported.
        if (std::abs(static_cast<int>(rank) + 1 - number) > kOrderPlaces)
            out.push_back(Name(number) + " (score " + std::to_string(score) + ") ranks " +
                          std::to_string(rank + 1) + " by score, more than " + std::to_string(kOrderPlaces) +
                          " places from its number");
    }
}

}  // namespace

const std::vector<StageRules::Rule>& StageRules::All() {
    // The order here is the order of the full report. A rule missing from this list is skipped by
    // the Check that runs them all, even if the switch below handles it.
    static const std::vector<Rule> all{Rule::Collisions,     Rule::TrapsOrTiming, Rule::Reach,
                                       Rule::TwoAnchorAreas, Rule::Cards,         Rule::Blank,
                                       Rule::GradeOrder};
    return all;
}

std::vector<std::string> StageRules::Check(const std::vector<Facts>& stages, const std::vector<Card>& cards) {
    std::vector<std::string> out;
    for (const Rule rule : All()) {
        std::vector<std::string> lines = Check(stages, cards, rule);
        out.insert(out.end(), lines.begin(), lines.end());
    }
    return out;
}

// Runs one rule alone; the cards matter only to Rule::Cards.
std::vector<std::string> StageRules::Check(const std::vector<Facts>& stages, const std::vector<Card>& cards,
                                           Rule rule) {
    std::vector<std::string> out;
    switch (rule) {
        case Rule::Collisions:
            Share(
                stages, kCollisionsAfter, kCollisionsShare, "a collision",
                [](const Facts& f) { return f.collisions > 0; }, out);
            break;
        case Rule::TrapsOrTiming:
            // Either one is enough, so a stage with a timed clear and no traps counts as keeping
            // the rule.
            Share(
                stages, kTimingAfter, kTimingShare, "a trap or a timed clear",
                [](const Facts& f) { return f.traps > 0 || f.timed; }, out);
            break;
        case Rule::Reach:
            MedianReach(stages, out);
            break;
        case Rule::TwoAnchorAreas:
            TwoAnchorAreas(stages, out);
            break;
        case Rule::Cards:
            CardsComeBack(stages, cards, out);
            break;
        case Rule::Blank:
            Blank(stages, out);
            break;
        case Rule::GradeOrder:
            GradeOrder(stages, out);
            break;
    }
    return out;
}

// Gives nullopt with a reason in error when the catalogue, the map file, the survey or the grade
// is not to be had; on success error is left untouched. The map is read and parsed before the
// survey, so a broken file fails before the solver tries every drawing.
std::optional<StageRules::Facts> StageRules::Gather(const StageValidator& validator, int number,
                                                    std::string* error) {
    std::string problem;
    const TileCatalogue* catalogue = validator.catalogue();
    if (!catalogue) {
        if (error) *error = "no tile catalogue";
        return std::nullopt;
    }
    const std::optional<std::string> text = StageValidator::ReadFile(
        validator.assetRoot() / StageManager::StageJsonFolder / (Name(number) + ".json"), problem);
    MapDataJson map;
    if (!text || !MapDataToJson::ParseRecord(*text, map, problem)) {
        if (error) *error = problem;
        return std::nullopt;
    }
    const std::optional<StageSolver::Survey> survey =
        StageSolver::SurveyAll(validator.assetRoot(), number, &problem);
    const std::optional<StageGrade> grade = survey ? StageGrade::FromSurvey(*survey) : std::nullopt;
    if (!grade) {
        // Two failures meet here: without a survey, problem holds the solver's reason; with one,
        // the grade was refused because nothing clears the stage.
        if (error) *error = survey ? "no drawing clears it" : problem;
        return std::nullopt;
    }
    Facts f;
    f.number = number;
    f.score = grade->score;
    f.collisions = grade->collisions;
    f.traps = grade->Traps();
    f.timed = grade->timed;
    f.reach = grade->reach;
    f.decisions = grade->decisions;
    // Taken from the survey's areas, as the grade keeps only how many there are.
    for (const StageSimulator::AreaInfo& area : survey->areas) {
        if (area.anchors.size() == 2) f.twoAnchorAreas.push_back(area.cell);
    }
    const int blankTile = catalogue->IndexOf("Panel_Brank");
    const long long blanks = std::count(map.MapData.begin(), map.MapData.end(), blankTile);
    // An empty map counts as not blank at all, which avoids dividing zero by zero; 16 blank cells
    // of 64 give 0.25.
    f.blank =
        map.MapData.empty() ? 0.0 : static_cast<double>(blanks) / static_cast<double>(map.MapData.size());
    // Ideas are judged from the map and the catalogue alone, independent of what the solver found.
    for (const eStageIdea idea : StageIdeas::All()) {
        if (StageIdeas::Shows(idea, map, *catalogue)) f.ideas.push_back(idea);
    }
    return f;
}

// Gives one card per row in row order, and none when the validator has no idea table. Rows whose
// StageName yields no stage number are passed over.
std::vector<StageRules::Card> StageRules::CardsOf(const StageValidator& validator) {
    std::vector<Card> cards;
    if (!validator.ideas()) return cards;
    for (const StageIdeaData::Param& row : validator.ideas()->Rows()) {
        if (const std::optional<int> number = StageSimulator::StageNumber(row.StageName))
            cards.push_back({*number, row.Idea});
    }
    return cards;
}
