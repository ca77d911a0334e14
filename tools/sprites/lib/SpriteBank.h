#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/sprites/lib/Canvas.h"
#include "tools/sprites/lib/PngImage.h"

namespace assetgen {

struct SpriteRecipe {
    std::string path;  // under Image/, e.g. "UI/button_green.png"
    int width;
    int height;
    std::string description;
    std::function<void(Canvas&)> draw;
};

// Every generated UI sprite.
class SpriteBank {
public:
    static const std::vector<SpriteRecipe>& All();
    static const SpriteRecipe* Find(std::string_view path);
    static PngImage Render(const SpriteRecipe& recipe);
    // The Markdown list written next to the sprites.
    static std::string Readme();
};

}  // namespace assetgen
