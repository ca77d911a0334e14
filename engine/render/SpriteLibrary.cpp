/*
 * Loads PNG images by resource path and keeps the resulting textures and sprites in two
 * process-wide maps. Load looks for a cached sprite, then builds one on top of LoadTexture, which
 * has its own cache. Only successes are stored, so a failed path is tried again on the next call.
 */
#include "engine/render/SpriteLibrary.h"

#include <cctype>
#include <map>

#include "engine/core/Log.h"
#include "engine/render/ImageFile.h"
#include "engine/storage/AssetPaths.h"

namespace eng {

namespace {
struct Cache {
    // The transparent comparator lets find and count take a string_view without building a string.
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures;
    std::map<std::string, std::shared_ptr<Sprite>, std::less<>> sprites;
};
Cache& TheCache() {
    static Cache cache;
    return cache;
}

bool HasPngExtension(std::string_view p) {
    if (p.size() < 4) return false;
    std::string ext(p.substr(p.size() - 4));
    // The cast matters because tolower is undefined for negative char values.
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".png";
}
}  // namespace

std::shared_ptr<Texture> SpriteLibrary::LoadTexture(std::string_view resourcePath) {
    Cache& cache = TheCache();
    if (auto it = cache.textures.find(resourcePath); it != cache.textures.end()) return it->second;
    // "UI/a" becomes "UI/a.png", while "UI/a.PNG" is kept as it is.
    const std::string withExt =
        HasPngExtension(resourcePath) ? std::string(resourcePath) : std::string(resourcePath) + ".png";
    std::string problem;
    const auto file = AssetPaths::Resolve(withExt, problem);
    if (!file) {
        Log::Error("Sprite '" + AssetPaths::Printable(resourcePath) + "' could not be loaded: " + problem);
        return nullptr;
    }
    std::error_code ec;
    // The error_code overload reports filesystem errors as false instead of throwing.
    if (!std::filesystem::is_regular_file(*file, ec)) {
        Log::Error("Sprite '" + AssetPaths::Printable(resourcePath) + "' could not be loaded: no file " +
                   file->string());
        return nullptr;
    }
    auto texture = ImageFile::LoadPng(*file);
    if (!texture) return nullptr;
    const size_t slash = resourcePath.find_last_of('/');
    // The name is the part after the last slash: "Image/UI/button_green" gives "button_green".
    texture->SetName(
        std::string(slash == std::string_view::npos ? resourcePath : resourcePath.substr(slash + 1)));
    // The key is the path as passed, so "a" and "a.png" get separate entries.
    cache.textures.emplace(std::string(resourcePath), texture);
    return texture;
}

std::shared_ptr<Sprite> SpriteLibrary::Load(std::string_view resourcePath) {
    Cache& cache = TheCache();
    if (auto it = cache.sprites.find(resourcePath); it != cache.sprites.end()) return it->second;
    auto sprite = Sprite::Create(LoadTexture(resourcePath));
    if (!sprite) return nullptr;
    cache.sprites.emplace(std::string(resourcePath), sprite);
    return sprite;
}

bool SpriteLibrary::IsCached(std::string_view resourcePath) {
    return TheCache().sprites.count(resourcePath) > 0 || TheCache().textures.count(resourcePath) > 0;
}

// Sprites and textures still held elsewhere stay valid, as the maps only drop their own
// references.
void SpriteLibrary::Clear() {
    TheCache().textures.clear();
    TheCache().sprites.clear();
}

}  // namespace eng
