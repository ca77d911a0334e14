// Writes every sound effect as <out>/Audio/SE/<name>.wav.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "tools/sfx/lib/SoundBank.h"

// Exits with 2 on wrong usage and with 1 on a file error. It stops at the first failure, leaving
// the files written before it in place.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: sfxgen <asset root>\n");
        return 2;
    }
    const std::filesystem::path dir = std::filesystem::path(argv[1]) / "Audio" / "SE";
    std::error_code ec;
    // The error_code overload reports failure without throwing, and a folder that already exists
    // is no error.
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "sfxgen: cannot create %s: %s\n", dir.c_str(), ec.message().c_str());
        return 1;
    }
    for (const assetgen::SoundRecipe& recipe : assetgen::SoundBank::All()) {
        const std::vector<uint8_t> bytes = assetgen::SoundBank::Render(recipe).Encode();
        const std::filesystem::path path = dir / (recipe.name + ".wav");
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // A failed open also leaves the stream in a failed state, so this catches it without a
        // separate test.
        if (!out) {
            std::fprintf(stderr, "sfxgen: cannot write %s\n", path.c_str());
            return 1;
        }
        std::printf("%s %zu bytes\n", path.c_str(), bytes.size());
    }
    return 0;
}
