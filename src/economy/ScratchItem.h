#pragma once

#include <memory>
#include <vector>

#include "engine/core/Core.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"

// The scratch tickets held, as filled or empty slots, with a sparkle per slot.
class ScratchItem : public eng::Component {
public:
    std::shared_ptr<eng::Sprite> NonScratchSprite;
    std::shared_ptr<eng::Sprite> GetScratchSprite;
    std::vector<eng::Ref<eng::Image>> ScratchItemsArray;
    std::vector<eng::Ref<eng::GameObject>> ParticleArray;

    // Fills the first "SCRATCH_ITEM" slots; the others keep what they show.
    void SetScratchItems();
    // Empties every slot, then fills as many as are held.
    void DecreaseItems();
    void PlayParticle(int slot);
};
