#pragma once

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/core/Core.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/ui/Image.h"

class SkinSelectManager;

// One tile of the skin shop's strip: the skin's picture on a background that tells
// whether the skin is owned and whether it is the one in use. Only an owned skin that
// is not in use lets a tap through to SkinSelectEvent; the others lie under TouchBlock.
class SkinPanel : public eng::Component {
public:
    // Also the value stored under the skin's key.
    enum class STATUS { Close = 0, Open = 1, Select = 2, None = 999 };

    // ---- set by the tile's template ----
    std::shared_ptr<eng::Sprite> CloseBackgrooundSprite;
    std::shared_ptr<eng::Sprite> OpenBackgrooundSprite;
    std::shared_ptr<eng::Sprite> SelectBackgrooundSprite;
    eng::Ref<eng::Image> BackgroundImage;
    eng::Ref<eng::Image> SkinImage;
    eng::Ref<eng::Image> TouchBlock;
    eng::Ref<eng::Animator> SkinPanelAnimator;

    int SkinIndex = 0;
    STATUS PanelStatus = STATUS::None;

    eng::Image* _SkinImage() const { return SkinImage.Get(); }
    eng::Animator* _SkinPanelAnimator() const { return SkinPanelAnimator.Get(); }
    int _SkinIndex() const { return SkinIndex; }
    SkinSelectManager* GetSkinSelectManager() const { return _SkinSelectManager.Get(); }
    void SetSkinSelectManager(SkinSelectManager* manager);

    void InitSkinPanel(int index, STATUS status);
    // The look of the status; None only logs.
    void SetSkinPanel(STATUS status);
    // The tile was tapped: it becomes the skin in use.
    void SkinSelectEvent();

private:
    eng::Ref<SkinSelectManager> _SkinSelectManager;
};
