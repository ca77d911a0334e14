#pragma once

namespace eng {

class Button;
class Canvas;
class Image;
class Text;

// Handles to the objects of the UI demo.
struct UiDemoObjects {
    Canvas* canvas = nullptr;
    Text* title = nullptr;
    Image* badge = nullptr;
    Button* button = nullptr;
    Text* buttonLabel = nullptr;  // counts the taps
};

// Builds an overlay canvas in the active scene, laid out for 720 x 1280 inside the
// safe area: a title text at the top, a round badge image, and a large button near
// the bottom whose label counts its taps ("Tapped N times"). Needs no asset files
// but the bundled font. Shown by the app's demo mode over the render demo.
UiDemoObjects BuildUiDemoScene();

}  // namespace eng
