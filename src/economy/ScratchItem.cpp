/*
 * Mirrors the saved ticket count onto a row of slot images. The count is read from PlayerPrefs on
 * each refresh, so callers must store the new number before they ask for a redraw.
 */
#include "src/economy/ScratchItem.h"

#include <string>

#include "engine/storage/PlayerPrefs.h"
#include "src/common/ConstDefine.h"

void ScratchItem::SetScratchItems() {
    const int held = eng::PlayerPrefs::GetInt(ConstDefine::SAVENAME_SCRATCHITEM, 0);
    // A count above the number of slots is cut off: 7 tickets on 5 slots fill 5.
    for (int i = 0; i < held && i < static_cast<int>(ScratchItemsArray.size()); ++i) {
        if (eng::Image* slot = ScratchItemsArray[static_cast<size_t>(i)].Get())
            slot->SetSprite(GetScratchSprite);
    }
}

void ScratchItem::DecreaseItems() {
    for (const eng::Ref<eng::Image>& slot : ScratchItemsArray) {
        if (slot) slot->SetSprite(NonScratchSprite);
    }
    SetScratchItems();
}

void ScratchItem::PlayParticle(int slot) {
    if (slot < 0 || slot >= static_cast<int>(ParticleArray.size())) {
        eng::Log::Warning("ScratchItem: スロット番号が範囲外です: " + std::to_string(slot));
        return;
    }
    if (eng::GameObject* particle = ParticleArray[static_cast<size_t>(slot)].Get()) particle->SetActive(true);
}
