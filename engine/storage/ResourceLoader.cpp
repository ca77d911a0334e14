/*
 * Serves resource paths as text, parsed JSON or folder listings, with in-memory overlays taking
 * precedence over files. LoadText, LoadJson and Exists look for an overlay first and only then let
 * FindFile search the asset root. FindFile hands its reason back instead of logging, so Exists
 * stays quiet while the loaders pass that reason to Refuse. ListFolder reads the disk alone, so
 * overlays don't show up in it. The overlay map is shared between calls without a lock.
 */
#include "engine/storage/ResourceLoader.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <map>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/storage/AssetPaths.h"

namespace eng {

namespace fs = std::filesystem;

namespace {

std::string Lower(std::string text) {
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // bytes above 127 become where char is signed.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

void Refuse(std::string_view path, const std::string& problem) {
    Log::Error("ResourceLoader: cannot load \"" + AssetPaths::Printable(path) + "\": " + problem);
}

std::optional<std::string> ReadWhole(const fs::path& file) {
    // Binary mode keeps the bytes as stored; text mode on Windows would turn CRLF into LF.
    std::ifstream in(file, std::ios::binary);
    if (!in.is_open()) return std::nullopt;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return text;
}

// std::less<> lets find take a string_view without building a std::string for each lookup.
std::map<std::string, std::string, std::less<>>& Overlays() {
    static std::map<std::string, std::string, std::less<>> overlays;
    return overlays;
}

// The pointer leads into the map: ClearOverlays invalidates it and a new SetOverlay for the path
// changes its text, so callers copy or parse at once.
const std::string* OverlayOf(std::string_view path) {
    const auto& overlays = Overlays();
    const auto it = overlays.find(path);
    return it == overlays.end() ? nullptr : &it->second;
}

}  // namespace

bool ResourceLoader::SetOverlay(std::string_view path, std::string text) {
    std::string problem;
    if (!AssetPaths::CheckResourcePath(path, problem)) {
        Refuse(path, problem);
        return false;
    }
    // Replaces an earlier overlay of the same path. The key is matched exactly, with no extensions
    // tried: text set for "A/B.json" is not found by asking for "A/B".
    Overlays()[std::string(path)] = std::move(text);
    return true;
}

void ResourceLoader::ClearOverlays() { Overlays().clear(); }

const std::vector<std::string>& ResourceLoader::TextExtensions() {
    static const std::vector<std::string> extensions{".json", ".txt"};
    return extensions;
}

std::optional<fs::path> ResourceLoader::FindFile(std::string_view path, std::string& problem) {
    if (!AssetPaths::CheckResourcePath(path, problem)) return std::nullopt;
    const std::string given(path);
    std::vector<std::string> candidates{given};
    for (const std::string& extension : TextExtensions()) candidates.push_back(given + extension);

    std::error_code ec;
    for (const std::string& candidate : candidates) {
        const fs::path full = AssetPaths::AssetRoot() / candidate;
        // The first regular file wins. A folder named like the path is passed over, so "Stage" can
        // still find Stage.json beside a folder Stage. The error_code overload makes a failed
        // query count as no file instead of throwing.
        if (!fs::is_regular_file(full, ec)) continue;
        // A symlink that leaves the root is refused rather than skipped.
        if (!AssetPaths::IsInsideRoot(full)) {
            problem = "it leads outside the asset root " + AssetPaths::AssetRoot().string();
            return std::nullopt;
        }
        return full;
    }
    problem = "no file " + given;
    for (const std::string& extension : TextExtensions()) problem += ", " + given + extension;
    problem += " under " + AssetPaths::AssetRoot().string();
    return std::nullopt;
}

bool ResourceLoader::Exists(std::string_view path) {
    if (OverlayOf(path)) return true;
    std::string problem;
    return FindFile(path, problem).has_value();
}

std::optional<std::string> ResourceLoader::LoadText(std::string_view path) {
    if (const std::string* text = OverlayOf(path)) return *text;
    std::string problem;
    const std::optional<fs::path> file = FindFile(path, problem);
    if (!file) {
        Refuse(path, problem);
        return std::nullopt;
    }
    std::optional<std::string> text = ReadWhole(*file);
    if (!text) Refuse(path, "cannot read " + file->string());
    return text;
}

std::optional<nlohmann::json> ResourceLoader::LoadJson(std::string_view path) {
    if (const std::string* text = OverlayOf(path)) return ParseJson(*text, path);
    std::string problem;
    const std::optional<fs::path> file = FindFile(path, problem);
    if (!file) {
        Refuse(path, problem);
        return std::nullopt;
    }
    const std::optional<std::string> text = ReadWhole(*file);
    if (!text) {
        Refuse(path, "cannot read " + file->string());
        return std::nullopt;
    }
    // Names the file actually found, extension included, where an overlay's errors can only name
    // the resource path.
    return ParseJson(*text, file->string());
}

std::optional<nlohmann::json> ResourceLoader::ParseJson(std::string_view text, std::string_view source) {
    try {
        return nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::parse_error& error) {
        // error.byte counts from 1 and points at the character that broke the parse.
        const size_t offset = std::min(error.byte == 0 ? 0 : error.byte - 1, text.size());
        const std::string_view before = text.substr(0, offset);
        const size_t line = 1 + static_cast<size_t>(std::count(before.begin(), before.end(), '\n'));
        const size_t lineStart = before.rfind('\n');
        // For "{", a newline, then "  x", error byte 5 gives offset 4; the newline is at 1, so the
        // line is 2 and the column 4 - 2 + 1 = 3.
        const size_t column = offset - (lineStart == std::string_view::npos ? 0 : lineStart + 1) + 1;
        std::string detail = error.what();
        // Cuts the library's own position prefix, since line and column are logged separately.
        // Without "column" in the message both searches give npos and it stays whole.
        const size_t colon = detail.find(": ", detail.find("column"));
        if (colon != std::string::npos) detail = detail.substr(colon + 2);
        Log::Error("ResourceLoader: malformed JSON in " + std::string(source) + " at line " +
                   std::to_string(line) + ", column " + std::to_string(column) + ": " + detail);
    } catch (const nlohmann::json::exception& error) {
        Log::Error("ResourceLoader: malformed JSON in " + std::string(source) + ": " + error.what());
    }
    return std::nullopt;
}

std::optional<std::vector<std::string>> ResourceLoader::ListFolder(
    std::string_view path, const std::vector<std::string>& extensions) {
    std::string problem;
    const std::optional<fs::path> folder = AssetPaths::Resolve(path, problem);
    if (!folder) {
        Refuse(path, problem);
        return std::nullopt;
    }
    std::error_code ec;
    if (!fs::is_directory(*folder, ec)) {
        Refuse(path, "no folder " + folder->string());
        return std::nullopt;
    }
    std::vector<std::string> wanted;
    for (const std::string& extension : extensions) wanted.push_back(Lower(extension));

    std::vector<std::string> names;
    fs::directory_iterator it(*folder, ec);
    // A failed open or increment sets ec and ends the loop, and the check below then discards the
    // partial list.
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        // Kept apart from ec so that an entry whose type can't be read is skipped without ending
        // the listing.
        std::error_code typeError;
        if (!it->is_regular_file(typeError)) continue;
        const fs::path& file = it->path();
        if (!wanted.empty() &&
            std::find(wanted.begin(), wanted.end(), Lower(file.extension().string())) == wanted.end()) {
            continue;
        }
        names.push_back(file.filename().string());
    }
    if (ec) {
        Refuse(path, "listing " + folder->string() + " failed: " + ec.message());
        return std::nullopt;
    }
    // Directory order is unspecified; sorting by bytes makes it repeatable, with "B.wav" before
    // "a.wav".
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace eng
