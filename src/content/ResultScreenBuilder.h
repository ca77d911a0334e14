#pragma once

namespace eng {
class Button;
class Camera;
class Canvas;
class GameObject;
}  // namespace eng

class ResultManager;
class TitleSceneFlowManager;

// The results screen of the title scene: its own canvas seen through the coin camera
// (so that coin flights and confetti draw over it), the clear and loss panels, and the
// ResultManager wired to them. Listed in the switchboard as the RESULT screen, whose
// hook sets the coin counter up and starts the results.
class ResultScreenBuilder {
public:
    static constexpr int kCanvasSortingOrder = 30;

    struct Objects {
        eng::GameObject* screen = nullptr;
        ResultManager* result = nullptr;
        eng::Canvas* canvas = nullptr;
        eng::Camera* coinCamera = nullptr;
        eng::Button* claimButton = nullptr;
        eng::Button* noThanksButton = nullptr;
        eng::Button* nextButton = nullptr;
        eng::Button* scratchButton = nullptr;
        eng::Button* surpriseButton = nullptr;
        eng::Button* skipButton = nullptr;  // the loss panel's way to the title
        eng::Button* retryButton = nullptr;
    };

    // Builds it, inactive, in the active scene and hands it to `flow` when there is one.
    static Objects Build(TitleSceneFlowManager* flow);
};
