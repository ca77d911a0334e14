#include "apps/railsketch/App.h"

#include <cstdio>

#include "apps/railsketch/CommandLine.h"
#include "engine/core/Core.h"

namespace railsketch {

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
    if (!options->headless) {
        std::fprintf(stderr, "railsketch: no window backend in this build yet; run with --headless\n");
        return 1;
    }
    eng::EngineOptions engineOptions;
    engineOptions.headless = true;
    engineOptions.seed = options->seed;
    eng::Engine engine(engineOptions);
    engine.RegisterScene("TitleScene", [] {});
    engine.Boot("TitleScene");
    for (int i = 0; i < options->frames && !engine.quitRequested(); ++i) engine.Step();
    engine.Quit();
    return 0;
}

}  // namespace railsketch
