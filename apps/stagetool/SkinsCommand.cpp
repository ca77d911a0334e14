/*
 * Draws each lead skin, from 1 to kLeadCount, into a PNG in the folder named by the one argument.
 * The folder and the offscreen GL context come first, so a failure in either ends the command
 * before an engine exists. The engine is then attached to that context, given its layers and train
 * templates, and booted into an empty scene. After that the loop renders and saves one picture at
 * a time.
 */
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "apps/stagetool/StageTool.h"
#include "engine/core/Core.h"
#include "engine/render/ImageFile.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/Texture.h"
#include "engine/storage/AssetPaths.h"
#include "src/common/GameLayers.h"
#include "src/content/SkinPictureRenderer.h"
#include "src/content/TrainModelTemplates.h"
#include "src/economy/SkinSelectManager.h"

namespace stagetool {

int Skins(const Invocation& invocation) {
    // The single argument may not begin with "--", so a mistyped option is refused here and does
    // not become a folder name.
    if (invocation.args.size() != 1 || invocation.args[0].rfind("--", 0) == 0) {
        std::fprintf(stderr, "usage: stagetool skins [--assets DIR] OUTDIR\n");
        return kUsage;
    }
    const std::filesystem::path out = invocation.args[0];
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    // The error code from the creation is not consulted: a folder that already existed is fine,
    // and a failed creation shows up here.
    if (!std::filesystem::is_directory(out, ec)) {
        std::fprintf(stderr, "stagetool skins: cannot make the folder %s\n", out.string().c_str());
        return kProblems;
    }
    std::string error;
    const int size = SkinPictureRenderer::kSize;
    // Declared before the engine, so it is destroyed after it and the context outlives what the
    // engine holds.
    std::unique_ptr<eng::OffscreenContext> offscreen = eng::OffscreenContext::Create(size, size, &error);
    if (!offscreen) {
        std::fprintf(stderr, "stagetool skins: no GL available (%s)\n", error.c_str());
        return kProblems;
    }
    eng::Log::SetEchoToStderr(false);
    eng::AssetPaths::SetAssetRoot(invocation.assets);
    eng::EngineOptions options;
    options.headless = false;
    eng::Engine engine(options);
    offscreen->Attach(engine);
    GameLayers::Register();
    TrainModelTemplates::Register(engine.prefabs());
    engine.RegisterScene("SkinPictures", [] {});
    engine.Boot("SkinPictures");

    int written = 0;
    for (int skin = 1; skin <= TrainModelTemplates::kLeadCount; ++skin) {
        const std::shared_ptr<eng::Texture> picture = SkinPictureRenderer::Render(skin);
        // "Image/skin_chara_007" -> "skin_chara_007.png" in the folder.
        const std::string name = SkinSelectManager::SkinPicturePath(skin).substr(6) + ".png";
        // The first failure ends the run with kProblems; pictures saved before it stay in the
        // folder.
        if (!picture || !eng::ImageFile::SavePng(*picture, out / name)) {
            std::fprintf(stderr, "stagetool skins: skin %d could not be drawn\n", skin);
            return kProblems;
        }
        ++written;
    }
    std::fprintf(stderr, "%d skin pictures (%d x %d) -> %s\n", written, size, size, out.string().c_str());
    engine.Quit();
    return kOk;
}

}  // namespace stagetool
