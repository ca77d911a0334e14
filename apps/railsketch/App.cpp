#include "apps/railsketch/App.h"

#include <cstdio>
#include <filesystem>

#include "apps/railsketch/CommandLine.h"
#include "engine/core/Core.h"
#include "engine/storage/AssetPaths.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/PlayerPrefs.h"
#include "src/content/GameContent.h"

namespace railsketch {

namespace {

std::filesystem::path StorePath(const CommandLine& options) {
    if (options.dataDir.empty()) return eng::KeyValueStore::DefaultPath();
    return std::filesystem::path(options.dataDir) / "prefs.db";
}

// Restores the static store on every way out, so nothing points at a dead store.
struct StoreBinding {
    explicit StoreBinding(eng::KeyValueStore& store) { eng::PlayerPrefs::SetStore(&store); }
    ~StoreBinding() { eng::PlayerPrefs::SetStore(nullptr); }
};

int RunHeadless(const CommandLine& options) {
    eng::EngineOptions engineOptions;
    engineOptions.headless = true;
    engineOptions.seed = options.seed;
    eng::Engine engine(engineOptions);
    RegisterGameContent(engine);
    engine.Boot("TitleScene");
    for (int i = 0; i < options.frames && !engine.quitRequested(); ++i) engine.Step();
    engine.Quit();
    return 0;
}

}  // namespace

int RunApp(int argc, char** argv) {
    std::string error;
    const auto options = ParseCommandLine(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "railsketch: %s\n%s", error.c_str(), UsageText().c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(UsageText().c_str(), stdout);
        return 0;
    }
    if (!options->assetsDir.empty()) {
        if (!std::filesystem::is_directory(options->assetsDir)) {
            std::fprintf(stderr, "railsketch: --assets %s is not a folder\n", options->assetsDir.c_str());
            return 2;
        }
        eng::AssetPaths::SetAssetRoot(options->assetsDir);
    }

    eng::KeyValueStore store(StorePath(*options));
    StoreBinding binding(store);
    if (options->dumpStore) {
        std::fputs(store.DumpText().c_str(), stdout);
        return 0;
    }

    int code = 0;
    if (options->headless) {
        code = RunHeadless(*options);
    } else {
        std::fprintf(stderr, "railsketch: no window backend in this build yet; run with --headless\n");
        code = 1;
    }
    // Quitting flushes the store.
    store.Save();
    return code;
}

}  // namespace railsketch
