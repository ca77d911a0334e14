/*
 * Picks the stage numbers that checks over the shipped stages run on, and turns those numbers into
 * file names, test names and tool arguments. Candidates come either from the map files on disk or
 * from the rows of the stage table, and both kinds of list can pass through one filter. With
 * RAILSKETCH_STAGE_SAMPLE defined, that filter keeps the stages of a sample computed from the
 * shipped JSON; otherwise it hands the list back whole. StageFileName fixes the spelling that the
 * directory scan, the map lookups and the run names share.
 */
#include "tests/support/SweptStages.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "tests/support/StageFixture.h"

namespace test {

namespace {

namespace fs = std::filesystem;

nlohmann::json ReadJson(const fs::path& file) {
    // With exceptions off, a missing or malformed file gives a discarded value, which fails the
    // callers' is_object() checks instead of throwing.
    return nlohmann::json::parse(std::ifstream(file), nullptr, false);
}

// The result refers into `table`, or to the static empty array when the shape is wrong, so the
// caller must keep the parsed document in a variable while using it.
const nlohmann::json& FirstSheetList(const nlohmann::json& table) {
    static const nlohmann::json none = nlohmann::json::array();
    if (!table.is_object() || !table.contains("sheets") || !table["sheets"].is_array() ||
        table["sheets"].empty())
        return none;
    const nlohmann::json& sheet = table["sheets"][0];
    return sheet.is_object() && sheet.contains("list") && sheet["list"].is_array() ? sheet["list"] : none;
}

int TrainsOfRow(const nlohmann::json& row) {
    int trains = 0;
    for (const char* key : {"TrainColor_01", "TrainColor_02", "TrainColor_03", "TrainColor_04"}) {
        if (row.contains(key) && row[key].is_string() && row[key] != "なし") ++trains;
    }
    return trains;
}

// Its one call is compiled only with RAILSKETCH_STAGE_SAMPLE, hence maybe_unused.
[[maybe_unused]] std::set<int> Sample() {
    const fs::path assets = RepoRoot() / "assets";
    std::set<int> sample;

    const nlohmann::json packs = ReadJson(assets / "Tables" / "StagePackData.json");
    for (const nlohmann::json& pack : FirstSheetList(packs)) {
        if (pack.is_object() && pack.contains("FirstStage") && pack["FirstStage"].is_number_integer())
            sample.insert(pack["FirstStage"].get<int>());
    }

    const nlohmann::json table = ReadJson(assets / "Tables" / "StageDataConfig.json");
    const nlohmann::json& rows = FirstSheetList(table);
    const int count = static_cast<int>(rows.size());
    std::map<int, int> firstWithTrains;
    std::map<int, std::set<int>> tilesOf;
    std::pair<size_t, size_t> largest{0, 0};
    int largestStage = 0;
    for (int number = 1; number <= count; ++number) {
        const nlohmann::json& row = rows[number - 1];
        if (!row.is_object()) continue;
        // emplace leaves an existing key alone, so with rows visited in ascending order each train
        // count keeps its lowest stage number.
        firstWithTrains.emplace(TrainsOfRow(row), number);
        const nlohmann::json map = ReadJson(assets / "StageJson" / (StageFileName(number) + ".json"));
        if (!map.is_object()) continue;
        std::set<int>& tiles = tilesOf[number];
        if (map.contains("MapData") && map["MapData"].is_array()) {
            for (const nlohmann::json& tile : map["MapData"])
                if (tile.is_number_integer()) tiles.insert(tile.get<int>());
        }
        const size_t cells = map.contains("MapData") && map["MapData"].is_array() ? map["MapData"].size() : 0;
        const size_t areas = map.contains("DrawAreaAnchor") && map["DrawAreaAnchor"].is_array()
                                 ? map["DrawAreaAnchor"].size()
                                 : 0;
        // Pairs compare cells first and areas only on a tie: 100 cells with 2 areas beats 90 with
        // 9. An exact tie keeps the earlier stage.
        if (std::make_pair(cells, areas) > largest) {
            largest = {cells, areas};
            largestStage = number;
        }
    }
    for (const auto& [trains, number] : firstWithTrains) sample.insert(number);
    if (largestStage > 0) sample.insert(largestStage);

    // Starts as every tile number on the maps read, then loses those the stages chosen so far
    // already cover.
    std::set<int> missing;
    for (const auto& [number, tiles] : tilesOf) missing.insert(tiles.begin(), tiles.end());
    for (const int number : sample) {
        if (const auto it = tilesOf.find(number); it != tilesOf.end())
            for (const int tile : it->second) missing.erase(tile);
    }
    // Each missing tile came from some entry of tilesOf, so a pass finds a stage adding at least
    // one and the loop ends. With 1, 2, 3 missing, stage 5 holding 1, 2 and stage 8 holding 2, 3,
    // the tie goes to 5, then 8 is added for tile 3.
    while (!missing.empty()) {
        int best = 0;
        size_t bestAdds = 0;
        for (const auto& [number, tiles] : tilesOf) {
            const size_t adds = static_cast<size_t>(
                std::count_if(tiles.begin(), tiles.end(), [&](int tile) { return missing.count(tile) > 0; }));
            if (adds > bestAdds) {
                bestAdds = adds;
                best = number;
            }
        }
        sample.insert(best);
        for (const int tile : tilesOf[best]) missing.erase(tile);
    }
    return sample;
}

}  // namespace

std::string StageFileName(int number) { return (number < 10 ? "Stage0" : "Stage") + std::to_string(number); }

std::vector<std::vector<int>> StageRuns(const std::vector<int>& stages, size_t size) {
    std::vector<std::vector<int>> runs;
    // A size of 0 counts as 1, or the loop would never advance. Five stages at size 2 give runs of
    // 2, 2 and 1.
    for (size_t i = 0; i < stages.size(); i += std::max<size_t>(size, 1))
        runs.emplace_back(stages.begin() + static_cast<std::ptrdiff_t>(i),
                          stages.begin() + static_cast<std::ptrdiff_t>(
                                               std::min(stages.size(), i + std::max<size_t>(size, 1))));
    return runs;
}

std::string RunName(const std::vector<int>& run) {
    if (run.empty()) return "none";
    return run.size() == 1 ? StageFileName(run.front())
                           : StageFileName(run.front()) + "_" + StageFileName(run.back());
}

std::string RunArguments(const std::vector<int>& run) {
    std::string arguments;
    for (const int number : run) {
        if (!arguments.empty()) arguments += ' ';
        arguments += StageFileName(number);
    }
    return arguments;
}

std::vector<int> ShippedStageFiles() {
    std::vector<int> numbers;
    std::error_code ec;
    // With the error code, a folder that cannot be opened yields no entries rather than an
    // exception.
    for (const auto& entry : fs::directory_iterator(RepoRoot() / "assets" / "StageJson", ec)) {
        const std::string stem = entry.path().stem().string();
        if (entry.path().extension() != ".json" || stem.rfind("Stage", 0) != 0) continue;
        const std::string digits = stem.substr(5);
        // At most four digits, so stoi cannot overflow.
        if (digits.empty() || digits.size() > 4 ||
            !std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c); }))
            continue;
        const int number = std::stoi(digits);
        // Rebuilding the name rejects other spellings: "Stage007" parses to 7, whose name is
        // "Stage07".
        if (number > 0 && StageFileName(number) == stem) numbers.push_back(number);
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

std::vector<int> SweptStages(const std::vector<int>& all) {
#ifdef RAILSKETCH_STAGE_SAMPLE
    // Built once per process, as it parses every stage's map.
    static const std::set<int> sample = Sample();
    std::vector<int> swept;
    std::copy_if(all.begin(), all.end(), std::back_inserter(swept),
                 [](int n) { return sample.count(n) > 0; });
    return swept;
#else
    return all;
#endif
}

std::vector<int> SweptTableStages() {
    std::vector<int> all(static_cast<size_t>(std::max(0, ShippedStageCount())));
    for (size_t i = 0; i < all.size(); ++i) all[i] = static_cast<int>(i) + 1;
    return SweptStages(all);
}

}  // namespace test
