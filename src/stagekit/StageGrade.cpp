/*
 * Turns a solver survey into the numbers and the single score that describe a stage's difficulty.
 * Of runs the solver on one stage and hands its survey to FromSurvey, which copies the counts,
 * joins the candidate counts and adds up the score; Describe prints the result on one line. A
 * stage without a clear yields no grade, so a grade that comes back has both drawings and clears
 * above zero.
 */
#include "src/stagekit/StageGrade.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

std::optional<StageGrade> StageGrade::FromSurvey(const StageSolver::Survey& survey) {
    // Both counts are divisors further on, here and in Describe, so zero must stop here.
    if (survey.clears <= 0 || survey.drawings <= 0) return std::nullopt;
    StageGrade grade;
    grade.drawings = survey.drawings;
    grade.clears = survey.clears;
    grade.idleClears = survey.idleClears;
    grade.routed = survey.routed;
    grade.played = survey.playedBeforeClear;
    grade.trains = survey.trains;
    grade.areas = static_cast<int>(survey.areaChoices.size());
    grade.lines = survey.slots;
    grade.shared = survey.firstRoutes.SharedTiles();
    grade.collisions = survey.collisions;
    grade.reach = survey.reach;
    grade.decisions = survey.decisions;
    grade.timed = survey.timed;
    for (const long long count : survey.areaChoices) {
        if (!grade.candidates.empty()) grade.candidates.push_back('x');
        grade.candidates.append(std::to_string(count));
    }
    // With 16 drawings, 1 clear, 4 collisions, no traps, reach 2.5, 1 decision and no timing this
    // gives 40 + 12 + 0 + 10 + 6 + 0 = 68. The caps bound three terms, but the log2 and decision
    // terms have no upper limit.
    const double sum =
        10.0 * std::log2(static_cast<double>(grade.drawings) / static_cast<double>(grade.clears)) +
        3.0 * static_cast<double>(std::min(grade.collisions, 10LL)) + 5.0 * std::min(grade.Traps(), 5) +
        4.0 * std::min(grade.reach, 8.0) + 6.0 * grade.decisions + (grade.timed ? 12.0 : 0.0);
    grade.score = static_cast<int>(std::lround(sum));
    return grade;
}

std::optional<StageGrade> StageGrade::Of(const std::filesystem::path& assets, int stageNumber,
                                         std::string* error) {
    std::string problem;
    const std::optional<StageSolver::Survey> survey = StageSolver::SurveyAll(assets, stageNumber, &problem);
    if (!survey) {
        if (error) *error = problem;
        return std::nullopt;
    }
    std::optional<StageGrade> grade = FromSurvey(*survey);
    if (!grade && error) *error = "no drawing clears it";
    return grade;
}

std::string StageGrade::Describe() const {
    char text[384];
    // Needs drawings above zero for the fraction. Text that does not fit the buffer is cut at the
    // end, which drops the last fields first.
    std::snprintf(
        text, sizeof text,
        "score=%d drawings=%lld (%s) clears=%lld fraction=%.3f played=%lld traps=%d collisions=%lld "
        "reach=%.1f choices=%d timed=%s trains=%d areas=%d lines=%d shared=%d unique=%s idle=%lld",
        score, drawings, candidates.c_str(), clears,
        static_cast<double>(clears) / static_cast<double>(drawings), played, Traps(), collisions, reach,
        decisions, timed ? "yes" : "no", trains, areas, lines, shared, clears == 1 ? "yes" : "no",
        idleClears);
    return text;
}
