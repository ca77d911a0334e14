#pragma once

#include <memory>
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

namespace eng {

class Font;

// A UTF-8 text label drawn with a TrueType font (the default font when none is
// set). Wraps within its rectangle, aligns by its anchor, and with best fit picks
// the largest size between the minimum and maximum at which the text fits.
class Text final : public Graphic {
public:
    const std::string& text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    // Never null: the default font stands in.
    std::shared_ptr<Font> font() const;
    void SetFont(std::shared_ptr<Font> font) { font_ = std::move(font); }
    int fontSize() const { return fontSize_; }
    void SetFontSize(int size) { fontSize_ = size > 0 ? size : 1; }
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor a) { alignment_ = a; }
    HorizontalWrapMode horizontalOverflow() const { return horizontal_; }
    void SetHorizontalOverflow(HorizontalWrapMode m) { horizontal_ = m; }
    VerticalWrapMode verticalOverflow() const { return vertical_; }
    void SetVerticalOverflow(VerticalWrapMode m) { vertical_ = m; }
    float lineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float v) { lineSpacing_ = v; }
    bool resizeTextForBestFit() const { return bestFit_; }
    void SetResizeTextForBestFit(bool v) { bestFit_ = v; }
    int resizeTextMinSize() const { return minSize_; }
    void SetResizeTextMinSize(int v) { minSize_ = v > 0 ? v : 1; }
    int resizeTextMaxSize() const { return maxSize_; }
    void SetResizeTextMaxSize(int v) { maxSize_ = v > 0 ? v : 1; }

    // The size actually used (the best-fit result when best fit is on).
    int EffectiveFontSize() const;
    // The current layout in the rectangle's local space.
    TextLayout::Result Layout() const;
    // Width of the text on one unbroken line per paragraph, and its height when
    // wrapped at the current width, at fontSize.
    float preferredWidth() const;
    float preferredHeight() const;

    void Populate(std::vector<UiQuad>& out, const DrawContext& context) const override;

private:
    TextLayout::Settings SettingsFor(float size) const;
    // Layouts are kept until an input changes (labels are drawn every frame).
    struct CacheKey {
        std::string text;
        const Font* font = nullptr;
        int fontSize = 0;
        TextAnchor alignment = TextAnchor::UpperLeft;
        HorizontalWrapMode horizontal = HorizontalWrapMode::Wrap;
        VerticalWrapMode vertical = VerticalWrapMode::Overflow;
        float lineSpacing = 0;
        bool bestFit = false;
        int minSize = 0;
        int maxSize = 0;
        Rect rect;
        bool operator==(const CacheKey&) const = default;
    };
    CacheKey KeyNow() const;
    const TextLayout::Result& CachedLayout(int& size) const;

    std::string text_;
    std::shared_ptr<Font> font_;
    int fontSize_ = 14;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontal_ = HorizontalWrapMode::Wrap;
    VerticalWrapMode vertical_ = VerticalWrapMode::Overflow;
    float lineSpacing_ = 1.0f;
    bool bestFit_ = false;
    int minSize_ = 10;
    int maxSize_ = 40;
    mutable bool cached_ = false;
    mutable CacheKey cacheKey_;
    mutable int cachedSize_ = 0;
    mutable TextLayout::Result cachedLayout_;
};

}  // namespace eng
