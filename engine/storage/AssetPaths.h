#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

// Where the game's data files live, and the rules a resource path must follow: relative,
// '/'-separated, no "..", no backslash or NUL, and resolving (after symlinks) inside the
// asset root. Main thread only.
class AssetPaths {
public:
    // Sets the folder every resource path is relative to (e.g. from --assets).
    static void SetAssetRoot(const std::filesystem::path& root);
    // The root set last, or else LocateDefaultRoot() found on first use.
    static const std::filesystem::path& AssetRoot();
    // The nearest "assets" folder beside the executable or one of its parent folders,
    // then the same from the working folder; "./assets" when there is none.
    static std::filesystem::path LocateDefaultRoot();

    // Checks the text of a resource path; on refusal says why in `problem`.
    static bool CheckResourcePath(std::string_view resourcePath, std::string& problem);
    // The path of `resourcePath` under the root, if it passes the checks and stays inside
    // the root once symlinks are followed. Logs nothing; `problem` says why not.
    static std::optional<std::filesystem::path> Resolve(std::string_view resourcePath, std::string& problem);
    // True when `file` (absolute) stays inside the root once symlinks are followed.
    static bool IsInsideRoot(const std::filesystem::path& file);

    // The path as it should appear in a log line (NUL shown as \0).
    static std::string Printable(std::string_view resourcePath);
};

}  // namespace eng
