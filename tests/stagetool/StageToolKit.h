#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace stagetool_test {

// __FILE__ is the path the compiler was given, so a relative one is resolved against the folder
// the tests run in.
inline std::filesystem::path Here() { return std::filesystem::path(__FILE__).parent_path(); }
// Two steps up from tests/stagetool is the root that holds assets, so moving this header to
// another depth breaks the path.
inline std::filesystem::path ShippedAssets() { return Here().parent_path().parent_path() / "assets"; }
inline std::filesystem::path Corpus() { return Here() / "corpus"; }

struct RunResult {
    int code = -1;  // exit code; -1 when the tool did not exit normally (a crash)
    // 0 means that no signal was seen; Crashed relies on that default.
    int signal = 0;
    std::string out;  // stdout
    std::string all;  // stdout and stderr
};

// Runs the stage tool with shell-quoted arguments.
inline RunResult RunTool(const std::string& args) {
    RunResult result;
    // The process id keeps test programs running side by side apart. Calls within one process
    // share the name, so they must follow one another.
    const std::filesystem::path errFile =
        std::filesystem::temp_directory_path() / ("stagetool-stderr-" + std::to_string(::getpid()));
    // Only stderr goes to the file. Stdout stays on the pipe alone, which lets tests count problem
    // lines without other messages mixed in.
    const std::string command = std::string(STAGETOOL_BIN) + " " + args + " 2>" + errFile.string();
    FILE* pipe = popen(command.c_str(), "r");
    // The defaults are returned here, and code -1 matches none of the exit codes 0, 1 and 2 that
    // the tests expect.
    if (!pipe) return result;
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) result.out.append(buffer, n);
    // Waits for the command to end, so the stderr file is complete before it is read below. The
    // pipe must be drained first, or a long output could fill it and be cut off by the close.
    const int status = pclose(pipe);
    if (WIFEXITED(status)) result.code = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
    FILE* err = std::fopen(errFile.c_str(), "r");
    // Stdout comes first and stderr after it, whatever order the tool wrote them in.
    result.all = result.out;
    if (err) {
        while (size_t n = fread(buffer, 1, sizeof buffer, err)) result.all.append(buffer, n);
        std::fclose(err);
    }
    std::filesystem::remove(errFile);
    return result;
}

// A crash, or a sanitizer report (whose exit code could pass for a normal one).
inline bool Crashed(const RunResult& run) {
    // Searches `all` because sanitizers report on stderr by default, which `out` does not hold.
    return run.signal != 0 || run.all.find("Sanitizer") != std::string::npos ||
           run.all.find("runtime error:") != std::string::npos;
}

// Within single quotes the shell leaves spaces and dollar signs alone, so the path arrives as one
// argument.
inline std::string Quote(const std::filesystem::path& path) {
    std::string quoted(1, '\'');
    quoted += path.string();
    quoted += '\'';
    return quoted;
}

// A file that cannot be opened gives an empty string, not an exception.
inline std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A copy of the shipped assets under `to` whose StageJson/ holds only `stages` (names
// like "Stage05"), for what a tool does over every map of a folder.
inline std::filesystem::path AssetsWithStages(const std::filesystem::path& to,
                                              const std::vector<std::string>& stages) {
    namespace fs = std::filesystem;
    fs::create_directories(to / "StageJson");
    for (const char* folder : {"Anim", "Image", "Prefabs", "Settings", "Tables", "Tiles"})
        fs::copy(ShippedAssets() / folder, to / folder, fs::copy_options::recursive);
    for (const std::string& stage : stages)
        fs::copy_file(ShippedAssets() / "StageJson" / (stage + ".json"),
                      to / "StageJson" / (stage + ".json"));
    return to;
}

// A final newline adds no extra line: "a\nb\n" and "a\nb" both give 2 entries, and empty text
// gives none. A blank line in the middle counts as an empty entry.
inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // For a last line without a newline, end becomes the text size, so start moves past it and
        // the loop stops.
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// One broken stage file of the corpus: validated under `stageName`, it must give
// `lines` problem lines, one of them containing `expected`. `gameRefuses`: the board
// builder refuses the map and leaves the board empty.
struct BrokenStage {
    const char* file;
    const char* expected;
    // The rows are filled by position, so the field order matters, and a row that sets a later
    // field must spell out the ones before it, as in `1, false`.
    int lines = 1;
    bool gameRefuses = true;
    const char* stageName = "Stage01";
};

// Every corpus file is Stage01 with one fault, so that the shipped table row,
// background and item layout of Stage01 fit everything else about it.
inline const std::vector<BrokenStage>& BrokenStages() {
    static const std::vector<BrokenStage> cases = {
        // Text that is no map at all.
        {"empty.json", "map: the text is not valid JSON"},
        {"truncated.json", "map: the text is not valid JSON"},
        {"garbage_bytes.json", "map: the text is not valid JSON"},
        {"not_an_object.json", "map: the text is not a map object (got array)"},
        {"deep_nesting.json", "map: the text nests arrays or objects deeper than 32 levels"},
        // Wrong types.
        {"width_is_text.json", "map: field \"MapWidth\": expected an integer, got string"},
        {"fractional_tile.json", "map: \"MapData\"[7]: expected an integer, got number"},
        {"null_map_data.json", "map: field \"MapData\" is null"},
        {"anchors_not_a_list.json", "map: field \"DrawAreaAnchor\": expected an array, got object"},
        {"anchor_flag_is_number.json", "\"m_cAnchorL\"[0]: expected true or false, got number"},
        // Sizes and counts.
        {"huge_width.json", "map: field \"MapWidth\": 2147483647 is outside 1..32"},
        {"negative_height.json", "map: field \"MapHeight\": -6 is outside 1..32"},
        {"width_past_int.json", "99999999999 is outside the 32-bit integer range"},
        {"tile_past_int.json", "\"MapData\"[3]: 4294967296 is outside the 32-bit integer range"},
        {"short_map_data.json", "map: \"MapData\" holds 29 entries; a 5 x 6 map needs 30"},
        {"long_attribute_data.json", "map: \"AttributeData\" holds 31 entries; a 5 x 6 map needs 30", 1,
         false},
        {"missing_attribute_data.json", "map: field \"AttributeData\" is missing"},
        {"ten_thousand_records.json", "\"DrawAreaAnchor\" holds 10000 records; at most 255 are allowed"},
        // Tiles.
        {"unknown_tile.json", "column 2, row 1: tile number 99 is not in the tile catalogue"},
        {"uncovered_cell.json", "column 0, row 0: tile number -1 is not in the tile catalogue"},
        {"large_tile_past_edge.json", "column 4, row 5: Large_LB (2 x 2) reaches past the board"},
        {"large_tile_over_tiles.json", "column 1, row 1 is covered by 2 tiles", 3},
        // Draw-area records.
        {"anchor_record_missing.json", "\"DrawAreaAnchor\" holds 0 records for 1 draw area", 1, false},
        {"anchor_extra_record.json", "\"DrawAreaAnchor\" holds 2 records for 1 draw area", 1, false},
        {"anchor_side_too_long.json", "\"m_cAnchorL\" holds 2 entries; the tile has 1 anchor on that side", 1,
         false},
        {"anchor_keeps_one.json", "(Draw_1x1_1Line at column 2, row 2) keeps 1 anchor; a line needs two", 1,
         false},
        // Starts and goals.
        {"attribute_out_of_range.json", "column 0, row 2: attribute 12 is not one of 0 to 8", 1, false},
        {"goal_missing.json", "train 1 has 1 start and 0 goals; it needs one of each", 2, false},
        {"two_starts.json", "train 1 has 2 starts and 1 goal; it needs one of each", 1, false},
        {"train_two_without_one.json", "train 2 has a start or goal but train 1 has none", 2, false},
        {"no_trains.json", "no train starts on this stage", 2, false},
        {"start_on_blank.json",
         "the start of train 1 at column 1, row 0 is on Panel_Brank, which has no fixed track", 1, false},
        {"start_track_wrong_way.json", "train 1 starts 下 on Panel_LR at column 2, row 0", 1, false},
        {"start_leaves_board.json", "train 1 starts 下 at column 2, row 5 and leaves the board at once", 1,
         false},
        {"goal_under_large_tile.json",
         "the goal of train 1 at column 3, row 4 lies under Large_RT placed at column 2, row 3; a train on "
         "that "
         "tile counts as on that cell, so it never arrives",
         2, false},
        {"goal_off_its_marker.json",
         "background: goal_001 stands at (-5, 0, -37), but the goal of train 1 is at column 2, row 3", 1,
         false},
        // Names the game never plays or cannot pair with its data.
        {"stage_not_in_table.json", "the stage table has no row named Stage240", 4, false, "Stage240"},
        {"stage_badly_named.json", "the game never loads a stage named \"Stage1\"", 4, false, "Stage1"},
    };
    return cases;
}

}  // namespace stagetool_test
