#pragma once

#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"

namespace eng {

class Button;
class GameObject;
class Image;
class ScrollRect;
class Slider;
class Text;
class Transform;

// Builds the common widgets from code (content builders, demos, tests). Every
// element gets its RectTransform first, anchored at the parent's centre with the
// given size; callers move and anchor it afterwards.
class UiBuilder {
public:
    // A root canvas with a CanvasScaler for the 720 x 1280 design, matching width (0)
    // to height (1) by `match`.
    static Canvas* CreateCanvas(const std::string& name,
                                Canvas::RenderMode mode = Canvas::RenderMode::ScreenSpaceOverlay,
                                float match = 0.0f, Transform* parent = nullptr);
    static GameObject* CreateElement(const std::string& name, Transform* parent,
                                     const Vector2& size = {100, 100});
    static Image* CreateImage(const std::string& name, Transform* parent, std::shared_ptr<Sprite> sprite,
                              const Vector2& size, const Vector4& color = {1, 1, 1, 1});
    static Text* CreateText(const std::string& name, Transform* parent, const std::string& text, int fontSize,
                            const Vector2& size);
    // A button: an image (sliced when the sprite has borders) with a stretched label.
    static Button* CreateButton(const std::string& name, Transform* parent, const std::string& label,
                                const Vector2& size, std::shared_ptr<Sprite> sprite = nullptr);
    // A horizontal slider: background, "Fill Area/Fill" and "Handle Slide Area/Handle".
    static Slider* CreateSlider(const std::string& name, Transform* parent, const Vector2& size);
    // A scroll view: "Viewport" (stretched, clipping) holding "Content" of contentSize,
    // anchored at the viewport's top left.
    static ScrollRect* CreateScrollView(const std::string& name, Transform* parent, const Vector2& size,
                                        const Vector2& contentSize);

    // A white rounded rectangle with borders for sliced drawing (buttons, panels).
    static std::shared_ptr<Sprite> RoundedRectSprite(int size = 64, int radius = 24);
};

}  // namespace eng
