#pragma once

#include <string>
#include <vector>

namespace test {

// The stage numbers of the map files under assets/StageJson ("StageNN.json"), ascending.
std::vector<int> ShippedStageFiles();

// The stages a check over every shipped stage runs on: `all`, or, in a build configured
// with RAILSKETCH_STAGE_SAMPLE=ON (the sanitizer build of .ci/run), the part of `all`
// that is in the sample below. That build hunts memory and undefined-behaviour faults in
// code paths, which a sample that reaches every kind of board finds as well as every
// stage does; the native build still checks every stage. The sample, read from the
// shipped tables and maps so that it follows the stages as they change:
//   - the first stage of each pack;
//   - the first stage with one, two, three and four trains;
//   - the largest board (most cells, then most draw areas);
//   - stages taken in turn, the one that adds the most tile numbers not yet in the sample
//     first, until every tile number a shipped map uses is on a sampled map.
std::vector<int> SweptStages(const std::vector<int>& all);

// SweptStages of the table's stages 1 .. ShippedStageCount().
std::vector<int> SweptTableStages();

// "Stage07", "Stage120": the name the game gives stage `number`.
std::string StageFileName(int number);

// `stages` cut in order into runs of at most `size`, for checks that start one tool
// process a run: the tool's start is paid once a run, and the runs still go side by side.
std::vector<std::vector<int>> StageRuns(const std::vector<int>& stages, size_t size);

// "Stage01_Stage04": a test name for a run of stages; the stage names, space-separated,
// for a tool's command line.
std::string RunName(const std::vector<int>& run);
std::string RunArguments(const std::vector<int>& run);

}  // namespace test
