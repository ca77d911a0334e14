/*
 * Each function builds and returns, by value, the recipe list for one sprite group.
 */
#pragma once

#include <vector>

#include "tools/sprites/lib/SpriteBank.h"

namespace assetgen::recipes {

std::vector<SpriteRecipe> UiSprites();
std::vector<SpriteRecipe> DigitSprites();
std::vector<SpriteRecipe> IconSprites();
std::vector<SpriteRecipe> ParticleSprites();

}  // namespace assetgen::recipes
