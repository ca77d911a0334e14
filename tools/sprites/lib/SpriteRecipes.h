#pragma once

#include <vector>

#include "tools/sprites/lib/SpriteBank.h"

namespace assetgen::recipes {

std::vector<SpriteRecipe> UiSprites();
std::vector<SpriteRecipe> DigitSprites();
std::vector<SpriteRecipe> IconSprites();
std::vector<SpriteRecipe> ParticleSprites();
// The browser app's icons (not game sprites: they go next to the page).
std::vector<SpriteRecipe> AppIcons();

}  // namespace assetgen::recipes
