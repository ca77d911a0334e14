#pragma once

#include "src/content/MainGameBuilder.h"

namespace eng {
class Button;
class Canvas;
class GameObject;
}  // namespace eng

class CrashCaption;
class GameUIControl;
class RunCameraCtrl;
class SpdUIControl;
class FastForwardNote;
class StageHintManager;
class StageIdeaCard;
class StagePackBanner;
class TutorialCtrl;

// The main game's overlay: reset and view buttons, the speed indicator, the stage
// number and the drawing hints, on a canvas of its own that is the main game screen.
class InGameUiBuilder {
public:
    static constexpr int kCanvasSortingOrder = 10;

    struct Objects {
        eng::GameObject* screen = nullptr;
        eng::Canvas* canvas = nullptr;
        GameUIControl* ui = nullptr;
        SpdUIControl* speed = nullptr;
        eng::Button* speedButton = nullptr;  // the x1/x5 toggle on the speed indicator
        FastForwardNote* fastForwardNote = nullptr;
        TutorialCtrl* tutorial = nullptr;
        RunCameraCtrl* viewCycle = nullptr;
        eng::Button* resetButton = nullptr;
        eng::Button* viewButton = nullptr;
        CrashCaption* crashCaption = nullptr;
        StageHintManager* hint = nullptr;
        eng::Button* hintButton = nullptr;
        StageIdeaCard* ideaCard = nullptr;
        StagePackBanner* packBanner = nullptr;
    };

    // Builds the overlay (inactive until the main game screen shows) and wires it to
    // the main game: buttons to the scene flow and the camera, the overlay to the loop.
    static Objects Build(const MainGameBuilder::Objects& game);
};
