#pragma once

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "src/board/MapDataJson.h"

// A scratch asset folder under the system's temporary folder: the shipped one without its
// stages, into which one stage at a time is written as Stage01
// with a table of that one row. Removed when it goes.
class ScratchAssets {
public:
    // `tag` names the folder's use.
    ScratchAssets(const std::filesystem::path& assets, const std::string& tag);
    ~ScratchAssets();
    ScratchAssets(const ScratchAssets&) = delete;
    ScratchAssets& operator=(const ScratchAssets&) = delete;

    const std::filesystem::path& Root() const { return root_; }

    // Writes the stage and forgets the tables the game keeps once read.
    void Write(const MapDataJson& map, const nlohmann::ordered_json& tableRow,
               const nlohmann::ordered_json& background, const nlohmann::ordered_json& items) const;

    static void WriteText(const std::filesystem::path& file, const std::string& text);

private:
    std::filesystem::path root_;
};
