#include "tools/sprites/lib/SpriteBank.h"

#include <algorithm>

#include "tools/sprites/lib/SpriteRecipes.h"

namespace assetgen {

const std::vector<SpriteRecipe>& SpriteBank::All() {
    static const std::vector<SpriteRecipe> sprites = [] {
        std::vector<SpriteRecipe> all;
        for (auto group : {recipes::UiSprites, recipes::DigitSprites, recipes::IconSprites,
                           recipes::ParticleSprites}) {
            std::vector<SpriteRecipe> part = group();
            all.insert(all.end(), part.begin(), part.end());
        }
        return all;
    }();
    return sprites;
}

const SpriteRecipe* SpriteBank::Find(std::string_view path) {
    const auto& all = All();
    const auto it =
        std::find_if(all.begin(), all.end(), [path](const SpriteRecipe& s) { return s.path == path; });
    return it == all.end() ? nullptr : &*it;
}

PngImage SpriteBank::Render(const SpriteRecipe& recipe) {
    Canvas canvas(recipe.width, recipe.height);
    recipe.draw(canvas);
    return {recipe.width, recipe.height, canvas.ToRgba8()};
}

std::string SpriteBank::Readme() {
    std::string text =
        "# Generated sprites\n\n"
        "Drawn by `tools/sprites` (run `tools/generate_assets.sh`); do not edit these files by hand.\n"
        "White parts are meant to be tinted where the game colours a sprite.\n\n";
    for (const SpriteRecipe& s : All())
        text += "- `" + s.path + "` (" + std::to_string(s.width) + "x" + std::to_string(s.height) +
                "): " + s.description + "\n";
    return text;
}

}  // namespace assetgen
