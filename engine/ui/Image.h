#pragma once

#include <memory>

#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

namespace eng {

// A sprite (or, without one, a plain colour) drawn into its rectangle.
// Simple stretches it (keeping its aspect on request), Sliced keeps the sprite's
// borders unscaled and stretches the middle (nine quads), Filled shows a part of
// it cut along one axis.
class Image final : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical };
    // Horizontal: 0 fills from the left, 1 from the right. Vertical: 0 from the bottom, 1 from the top.
    enum FillOrigin { kOriginLeftOrBottom = 0, kOriginRightOrTop = 1 };

    const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<Sprite> sprite) { sprite_ = std::move(sprite); }
    // Shown instead of sprite while set (state sprites of a Selectable).
    const std::shared_ptr<Sprite>& overrideSprite() const { return override_; }
    void SetOverrideSprite(std::shared_ptr<Sprite> sprite) { override_ = std::move(sprite); }
    const std::shared_ptr<Sprite>& activeSprite() const { return override_ ? override_ : sprite_; }

    Type type() const { return type_; }
    void SetType(Type type) { type_ = type; }
    bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool v) { preserveAspect_ = v; }
    bool fillCenter() const { return fillCenter_; }
    void SetFillCenter(bool v) { fillCenter_ = v; }
    FillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod m) { fillMethod_ = m; }
    int fillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int origin) { fillOrigin_ = origin; }
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount) { fillAmount_ = Clamp01(amount); }
    // Scales the sprite's pixels per unit for sliced borders and the native size.
    float pixelsPerUnitMultiplier() const { return ppuMultiplier_; }
    void SetPixelsPerUnitMultiplier(float v) { ppuMultiplier_ = v > 0.01f ? v : 0.01f; }

    // Canvas units per sprite pixel are referencePixelsPerUnit / (ppu x multiplier).
    float pixelsPerUnit() const;
    // Sizes the rectangle to the sprite's pixels (anchors collapsed to anchorMin).
    void SetNativeSize();

    void Populate(std::vector<UiQuad>& out, const DrawContext& context) const override;

private:
    void PopulateSimple(std::vector<UiQuad>& out, const Vector4& color) const;
    void PopulateSliced(std::vector<UiQuad>& out, const Vector4& color) const;
    void PopulateFilled(std::vector<UiQuad>& out, const Vector4& color) const;

    std::shared_ptr<Sprite> sprite_;
    std::shared_ptr<Sprite> override_;
    Type type_ = Type::Simple;
    bool preserveAspect_ = false;
    bool fillCenter_ = true;
    FillMethod fillMethod_ = FillMethod::Horizontal;
    int fillOrigin_ = kOriginLeftOrBottom;
    float fillAmount_ = 1.0f;
    float ppuMultiplier_ = 1.0f;
};

}  // namespace eng
