#pragma once

#include <string>
#include <vector>

namespace eng {
class Button;
class Camera;
class Canvas;
class GameObject;
}  // namespace eng

class ScratchManager;

// The scene "ScratchScene": the results' picture of the stage behind a dimmed card of
// nine scratch panels, the grand prize above it, the coin counter and ticket display,
// the advertisement, No Thanks and Next buttons and the odds window, all wired to one
// ScratchManager.
class ScratchSceneBuilder {
public:
    static constexpr const char* kSceneName = "ScratchScene";
    static constexpr int kCanvasSortingOrder = 20;

    struct Objects {
        ScratchManager* manager = nullptr;
        eng::Camera* camera = nullptr;
        eng::Canvas* canvas = nullptr;
        std::vector<eng::Button*> panels;
        eng::Button* itemButton = nullptr;
        eng::Button* noThanksButton = nullptr;
        eng::Button* nextButton = nullptr;
        eng::Button* oddsButton = nullptr;
        eng::Button* oddsCloseButton = nullptr;
    };

    // Builds it in the active scene.
    static Objects Build();
};
