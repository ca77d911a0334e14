#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace eng {

// Loads data files by resource path (see AssetPaths). Every failure logs exactly one
// error naming the path and gives none; nothing throws. Main thread only.
class ResourceLoader {
public:
    // Extensions tried after the path as given: "StageJson/Stage01" finds Stage01.json.
    static const std::vector<std::string>& TextExtensions();

    // The file a resource path names, or none with the reason in `problem`. Logs nothing.
    static std::optional<std::filesystem::path> FindFile(std::string_view path, std::string& problem);
    // True when FindFile would succeed; logs nothing (for optional resources).
    static bool Exists(std::string_view path);

    // Text the game made itself (a generated stage) served for `path` in place of a file,
    // until cleared; the path must pass the same checks as a file's. False when it does not.
    static bool SetOverlay(std::string_view path, std::string text);
    static void ClearOverlays();

    // The whole file as bytes (UTF-8 expected, not checked).
    static std::optional<std::string> LoadText(std::string_view path);
    // The parsed file; malformed JSON logs the file, line and column.
    static std::optional<nlohmann::json> LoadJson(std::string_view path);
    // Parses `text` read from `source` (named in the error) with the same reporting.
    static std::optional<nlohmann::json> ParseJson(std::string_view text, std::string_view source);

    // Names of the regular files directly in a folder, sorted; only those whose
    // extension (compared without case, e.g. ".wav") is listed, or all for an empty list.
    static std::optional<std::vector<std::string>> ListFolder(
        std::string_view path, const std::vector<std::string>& extensions = {});
};

}  // namespace eng
