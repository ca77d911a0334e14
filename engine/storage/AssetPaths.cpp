/*
 * Maps resource paths to files under one process-wide asset root, which is set explicitly or
 * located on first use. Resolve checks in two stages: first the text of the path alone, then the
 * real location on disk, since a symlink can lead out of the root even when the text looks
 * harmless.
 */
#include "engine/storage/AssetPaths.h"

#include <system_error>

namespace eng {

namespace fs = std::filesystem;

namespace {

std::optional<fs::path>& RootSlot() {
    static std::optional<fs::path> root;
    return root;
}

std::optional<fs::path> FindAssetsUpwards(fs::path dir) {
    std::error_code ec;
    while (!dir.empty()) {
        const fs::path candidate = dir / "assets";
        if (fs::is_directory(candidate, ec)) return candidate;
        // The parent of a filesystem root is the root itself, so without this check the climb
        // would never end.
        if (dir == dir.parent_path()) break;
        dir = dir.parent_path();
    }
    return std::nullopt;
}

}  // namespace

void AssetPaths::SetAssetRoot(const fs::path& root) {
    std::error_code ec;
    fs::path absolute = fs::absolute(root, ec);
    // Normalising is textual: "/g/x/../assets" becomes "/g/assets" without looking at symlinks. If
    // no absolute path can be formed, the path is kept as given.
    RootSlot() = (ec ? root : absolute).lexically_normal();
}

const fs::path& AssetPaths::AssetRoot() {
    std::optional<fs::path>& root = RootSlot();
    if (!root) SetAssetRoot(LocateDefaultRoot());
    return *root;
}

fs::path AssetPaths::LocateDefaultRoot() {
    std::error_code ec;
    // Where this link cannot be read, the search goes on from the working folder.
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        if (auto found = FindAssetsUpwards(exe.parent_path())) return *found;
    }
    const fs::path cwd = fs::current_path(ec);
    if (!ec) {
        if (auto found = FindAssetsUpwards(cwd)) return *found;
        return cwd / "assets";
    }
    return "assets";
}

bool AssetPaths::CheckResourcePath(std::string_view resourcePath, std::string& problem) {
    if (resourcePath.empty()) {
        problem = "the path is empty";
        return false;
    }
    if (resourcePath.find('\0') != std::string_view::npos) {
        problem = "it contains a NUL character";
        return false;
    }
    if (resourcePath.find('\\') != std::string_view::npos) {
        problem = "it contains a backslash (use '/')";
        return false;
    }
    if (resourcePath.front() == '/') {
        problem = "it is absolute; resource paths are relative to the asset root";
        return false;
    }
    size_t start = 0;
    // Compares whole segments: "a/../b" is refused at its second segment, while "a..b" passes.
    // With a trailing '/', start equals the size once, which substr accepts as an empty segment.
    while (start <= resourcePath.size()) {
        size_t end = resourcePath.find('/', start);
        if (end == std::string_view::npos) end = resourcePath.size();
        if (resourcePath.substr(start, end - start) == "..") {
            problem = "it contains \"..\"";
            return false;
        }
        start = end + 1;
    }
    return true;
}

std::optional<fs::path> AssetPaths::Resolve(std::string_view resourcePath, std::string& problem) {
    if (!CheckResourcePath(resourcePath, problem)) return std::nullopt;
    fs::path full = AssetRoot() / fs::path(std::string(resourcePath));
    if (!IsInsideRoot(full)) {
        problem = "it leads outside the asset root " + AssetRoot().string();
        return std::nullopt;
    }
    return full;
}

bool AssetPaths::IsInsideRoot(const fs::path& file) {
    std::error_code ec;
    // weakly_canonical follows symlinks in the part that exists and accepts a missing tail, so a
    // file that does not exist is not refused for that reason.
    const fs::path root = fs::weakly_canonical(AssetRoot(), ec);
    if (ec) return false;
    const fs::path target = fs::weakly_canonical(file, ec);
    if (ec) return false;
    // The comparison goes by path component. With root /g/assets, /g/assets/a.txt gives "a.txt"
    // and is inside, while /g/assets2/a.txt gives "../assets2/a.txt" and is not. The root itself
    // gives "." and counts as inside.
    const fs::path relative = target.lexically_relative(root);
    return !relative.empty() && *relative.begin() != "..";
}

std::string AssetPaths::Printable(std::string_view resourcePath) {
    std::string out;
    for (char c : resourcePath) {
        if (c == '\0') {
            out += "\\0";
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace eng
