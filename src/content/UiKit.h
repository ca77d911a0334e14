#pragma once

#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/ui/Text.h"

namespace eng {
class Animator;
class Canvas;
class Button;
class Camera;
class Component;
class GameObject;
class Image;
struct Sprite;
class Transform;
}  // namespace eng

class CounterAnimController;
class DispNumberImage;
class ScratchItem;

// The small builders every screen of the game is made of, so that the screens agree
// on how a label, a picture or a digit panel looks.
namespace UiKit {

inline const eng::Vector4 kWhite{1, 1, 1, 1};
inline const eng::Vector4 kInk{0.16f, 0.21f, 0.36f, 1};
// The digits of a reward that is not on offer.
inline const eng::Vector4 kDimmed{0.62f, 0.64f, 0.7f, 1};
// How far in front of its camera a screen's effect canvas stands.
inline constexpr float kEffectPlaneDistance = 10.0f;
inline const eng::Vector2 kDesignSize{720, 1280};

std::shared_ptr<eng::Sprite> Sprite(const std::string& path);
// A copy of the shared image with borders for nine-slice drawing; the cached one stays
// plain. None when the image is missing.
std::shared_ptr<eng::Sprite> Sliced(const std::string& path, float border);

// Puts the element at `position` from one anchor point of its parent.
void Place(eng::GameObject* element, eng::Vector2 anchor, eng::Vector2 pivot, eng::Vector2 position);
void Place(eng::Component* element, eng::Vector2 anchor, eng::Vector2 pivot, eng::Vector2 position);

// A picture keeping its aspect that lets touches through.
eng::Image* Picture(const std::string& name, eng::Transform* parent, std::shared_ptr<eng::Sprite> sprite,
                    eng::Vector2 size, eng::Vector4 color = kWhite);
// A bold label that lets touches through.
eng::Text* Label(const std::string& name, eng::Transform* parent, const std::string& text, int size,
                 eng::Vector2 box, eng::Vector4 color = kWhite,
                 eng::TextAnchor align = eng::TextAnchor::MiddleCenter);
// An empty element filling its parent.
eng::GameObject* Stretched(const std::string& name, eng::Transform* parent);
// An animator on `element` with the controller "Anim/<controller>".
eng::Animator* AnimatorOn(eng::GameObject* element, const std::string& controller);

// A screen of the game: an overlay canvas scaled so that the 720 × 1280 design fits the
// window whatever its shape, and the design-sized box inside its safe area that the
// screen's elements go under.
struct Screen {
    eng::Canvas* canvas = nullptr;
    eng::Transform* safeArea = nullptr;
};
Screen BuildScreen(const std::string& canvasName, int sortingOrder);

// A screen whose particle effects draw over it: under `root`, a camera that sees only
// the "Particle2D" layer, standing at `cameraPosition` (far from the board so the main
// camera never sees the effects), and a canvas drawn through it at `planeDistance`.
struct EffectScreen {
    eng::Camera* camera = nullptr;
    eng::Canvas* canvas = nullptr;
};
EffectScreen BuildEffectScreen(eng::Transform* root, const std::string& cameraName,
                               const std::string& canvasName, eng::Vector3 cameraPosition,
                               float planeDistance, int sortingOrder);

// Sizes of a "STAGE nnn" panel: three digit images laid out right to left, ones first.
struct StageNumberLook {
    eng::Vector2 panel;
    float top = 0;
    int captionSize = 0;
    eng::Vector2 captionBox;
    float captionInset = 0;
    eng::Vector2 digit;
    float digitInset = 0;
};
// The panel at the top centre of `parent`, its number shown by the returned component.
DispNumberImage* BuildStageNumber(eng::Transform* parent, const StageNumberLook& look);

// A rounded button of the sprite "Image/UI/<look>" with a bold label.
eng::Button* TextButton(const std::string& name, eng::Transform* parent, const std::string& text,
                        const std::string& look, eng::Vector2 size, int fontSize);
// A square button of "Image/UI/<look>" showing the sprite `icon` (none when empty).
eng::Button* SquareButton(const std::string& name, eng::Transform* parent, const std::string& look,
                          const std::string& icon, float size);
// Digits in a row that a layout keeps aligned as higher digits hide: `count` digit
// images of size `digit`, created highest first, listed ones first by the display.
DispNumberImage* DigitRow(const std::string& name, eng::Transform* parent, int count, eng::Vector2 digit,
                          eng::TextAnchor align, eng::Vector4 tint = kWhite);
// The coin total panel at the top left of `parent`.
CounterAnimController* BuildCoinCounter(eng::Transform* parent);
// The three ticket slots at the top right of `parent`.
ScratchItem* BuildTickets(eng::Transform* parent);

}  // namespace UiKit
