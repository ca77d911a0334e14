#pragma once

#include <vector>

#include "tools/sprites/lib/SpriteBank.h"

namespace assetgen::recipes {

std::vector<SpriteSpec> UiSprites();
std::vector<SpriteSpec> DigitSprites();
std::vector<SpriteSpec> IconSprites();
std::vector<SpriteSpec> ParticleSprites();
std::vector<SpriteSpec> SkinSprites();

}  // namespace assetgen::recipes
