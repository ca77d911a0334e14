// Writes every sprite under <out>/Image/ and the list of them to <out>/Image/README.md;
// with a second folder, also the browser app's icons there.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "tools/sprites/lib/SpriteBank.h"
#include "tools/sprites/lib/SpriteRecipes.h"

namespace {

// Replaces an existing file and creates missing parent folders. A folder that cannot be created
// raises no exception; it shows up when the file fails to open, and the stream then stays failed
// through the write, so one check covers both.
bool WriteFile(const std::filesystem::path& path, const void* data, size_t size) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out) {
        std::fprintf(stderr, "spritegen: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // Exit status 2 stands for wrong usage, 1 for a sprite that could not be encoded or written.
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: spritegen <asset root> [<app icon folder>]\n");
        return 2;
    }
    // App icons go straight into the given folder, without the Image level used below. The first
    // failure ends the run and leaves the files already written in place.
    if (argc == 3) {
        for (const assetgen::SpriteRecipe& recipe : assetgen::recipes::AppIcons()) {
            const std::vector<uint8_t> bytes = assetgen::SpriteBank::Render(recipe).Encode();
            const std::filesystem::path file = std::filesystem::path(argv[2]) / recipe.path;
            if (bytes.empty() || !WriteFile(file, bytes.data(), bytes.size())) return 1;
            std::printf("%s %zu bytes\n", file.c_str(), bytes.size());
        }
    }
    const std::filesystem::path root = std::filesystem::path(argv[1]) / "Image";
    for (const assetgen::SpriteRecipe& recipe : assetgen::SpriteBank::All()) {
        const std::vector<uint8_t> bytes = assetgen::SpriteBank::Render(recipe).Encode();
        // An empty result is how a failed encoding shows itself here.
        if (bytes.empty()) {
            std::fprintf(stderr, "spritegen: cannot encode %s\n", recipe.path.c_str());
            return 1;
        }
        if (!WriteFile(root / recipe.path, bytes.data(), bytes.size())) return 1;
        std::printf("%s %zu bytes\n", (root / recipe.path).c_str(), bytes.size());
    }
    // Written last, so a run that stops at a sprite does not update the list.
    const std::string readme = assetgen::SpriteBank::Readme();
    return WriteFile(root / "README.md", readme.data(), readme.size()) ? 0 : 1;
}
