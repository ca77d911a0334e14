/*
 * Turns resource paths into decoded clips: AssetPaths resolves a path, ResourceLoader lists a
 * folder and AudioClip decodes. LoadAll sends each listed file through Load, so one bad file is
 * logged and skipped without stopping the rest.
 */
#include "engine/audio/AudioLibrary.h"

#include <set>
#include <string>

#include "engine/core/Log.h"
#include "engine/storage/AssetPaths.h"
#include "engine/storage/ResourceLoader.h"

namespace eng {

std::vector<std::shared_ptr<AudioClip>> AudioLibrary::LoadAll(std::string_view folder, bool folderRequired) {
    std::vector<std::shared_ptr<AudioClip>> clips;
    if (!folderRequired) {
        std::string problem;
        const auto resolved = AssetPaths::Resolve(folder, problem);
        std::error_code ec;
        // An optional folder that is absent ends quietly here; a path that cannot be resolved at
        // all still goes on to ListFolder.
        if (resolved && !std::filesystem::is_directory(*resolved, ec)) return clips;
    }
    const auto files = ResourceLoader::ListFolder(folder, {".wav", ".ogg"});
    if (!files) return clips;
    std::set<std::string> names;
    for (const std::string& file : *files) {
        const std::string path = std::string(folder) + "/" + file;
        std::shared_ptr<AudioClip> clip = Load(path);
        // A clip that fails never claims its name, so a broken a.ogg leaves the name free for
        // a.wav.
        if (!clip) continue;
        if (!names.insert(clip->name()).second) {
            Log::Warning("AudioLibrary: " + path + " has the name of an earlier clip and is left out");
            continue;
        }
        clips.push_back(std::move(clip));
    }
    return clips;
}

std::shared_ptr<AudioClip> AudioLibrary::Load(std::string_view resourcePath) {
    std::string problem;
    const auto file = AssetPaths::Resolve(resourcePath, problem);
    std::error_code ec;
    // The error_code overload makes a failed lookup count as false instead of throwing; a
    // directory is refused too.
    if (!file || !std::filesystem::is_regular_file(*file, ec)) {
        Log::Error("AudioLibrary: cannot load \"" + AssetPaths::Printable(resourcePath) +
                   "\": " + (problem.empty() ? "no such file" : problem));
        return nullptr;
    }
    return AudioClip::LoadFile(*file);
}

}  // namespace eng
