#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/render/Texture.h"

namespace eng {

// Sprites by resource path under the asset root's "Image" files: "Image/UI/button_green"
// loads assets/Image/UI/button_green.png. Each path is read once and shared after that.
// Main thread only.
class SpriteLibrary {
public:
    // The sprite (whole image, pivot at the centre, 100 pixels per unit), or null with
    // one logged error for a bad path, a missing file or an undecodable one. Failures
    // are not cached, so a file written later is found.
    static std::shared_ptr<Sprite> Load(std::string_view resourcePath);
    static std::shared_ptr<Texture> LoadTexture(std::string_view resourcePath);
    static bool IsCached(std::string_view resourcePath);
    // Forgets every cached image (the next Load reads the file again).
    static void Clear();
};

}  // namespace eng
