/*
 * Keeps a shop tile's look, its touch blocking and the stored status in step. Both the initial
 * setup and a tap go through SetSkinPanel, which writes the status to PlayerPrefs; a tap then
 * tells the shop which skin was chosen.
 */
#include "src/economy/SkinPanel.h"

#include <string>

#include "engine/storage/PlayerPrefs.h"
#include "src/economy/SkinSelectManager.h"
#include "src/media/AudioManager.h"

namespace {

const eng::Vector4 kSilhouette{0, 0, 0, 1};
const eng::Vector4 kShown{1, 1, 1, 1};

}  // namespace

void SkinPanel::SetSkinSelectManager(SkinSelectManager* manager) {
    _SkinSelectManager = eng::Ref<SkinSelectManager>(manager);
}

void SkinPanel::InitSkinPanel(int index, STATUS status) {
    // Must come before SetSkinPanel, which stores the status under this index.
    SkinIndex = index;
    SetSkinPanel(status);
}

void SkinPanel::SetSkinPanel(STATUS status) {
    bool blocked = false;
    eng::Vector4 colour = kShown;
    std::shared_ptr<eng::Sprite> background;
    switch (status) {
        case STATUS::Close:
            blocked = true;
            colour = kSilhouette;
            background = CloseBackgrooundSprite;
            break;
        case STATUS::Open:
            background = OpenBackgrooundSprite;
            break;
        case STATUS::Select:
            // Blocks taps as Close does, so the skin in use cannot be chosen again.
            blocked = true;
            background = SelectBackgrooundSprite;
            break;
        case STATUS::None:
        default:
            eng::Log::Warning("パネルの状態が設定されていません");
            // Leaves before anything is changed, so the tile keeps its previous look and stored
            // status.
            return;
    }
    PanelStatus = status;
    // The stored status follows the look, so that a reopened shop shows the same.
    if (SkinIndex >= 1) eng::PlayerPrefs::SetInt(std::to_string(SkinIndex), static_cast<int>(status));
    if (eng::Image* block = TouchBlock.Get()) block->SetRaycastTarget(blocked);
    if (eng::Image* picture = SkinImage.Get()) picture->SetColor(colour);
    if (eng::Image* image = BackgroundImage.Get()) image->SetSprite(background);
}

void SkinPanel::SkinSelectEvent() {
    if (AudioManager* audio = AudioManager::Instance()) audio->SetSe(AudioManager::SEList::puyon1);
    // The tile is marked and stored as in use before the shop is told, and this happens even when
    // no shop is set.
    SetSkinPanel(STATUS::Select);
    if (SkinSelectManager* shop = _SkinSelectManager.Get()) shop->SkinChange(SkinIndex);
}
