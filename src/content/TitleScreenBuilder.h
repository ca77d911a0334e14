#pragma once

#include "src/content/MainGameBuilder.h"

namespace eng {
class Button;
class Canvas;
class GameObject;
}  // namespace eng

class CommonDispUIManager;
class OptionManager;
class TitleManager;
class TitleSceneFlowManager;

// The UI of the title scene: the title and options screens, the shared back button and
// the switchboard that lists the screens. The main game, result and shop screens are
// added to the switchboard's list by their own builders.
class TitleScreenBuilder {
public:
    static constexpr int kCanvasSortingOrder = 20;

    struct Objects {
        eng::Canvas* canvas = nullptr;
        TitleSceneFlowManager* flow = nullptr;
        TitleManager* title = nullptr;
        OptionManager* option = nullptr;
        CommonDispUIManager* common = nullptr;
        eng::GameObject* titleScreen = nullptr;
        eng::GameObject* optionScreen = nullptr;
        eng::Button* startButton = nullptr;
        eng::Button* optionButton = nullptr;
        eng::Button* skinButton = nullptr;
        eng::Button* dailyButton = nullptr;
        eng::Button* soundButton = nullptr;
        eng::Button* vibrationButton = nullptr;
        eng::Button* termsButton = nullptr;
        eng::Button* privacyButton = nullptr;
        eng::Button* creditButton = nullptr;
        eng::Button* backButton = nullptr;
    };

    // Builds everything in the active scene. The title screen starts active, the options
    // screen inactive.
    static Objects Build();
    // Hands the title the game it starts, and the switchboard the main game's managers
    // and camera (and the main game screen's root, when there is one).
    static void ConnectMainGame(const Objects& ui, const MainGameBuilder::Objects& game,
                                eng::GameObject* mainGameScreen = nullptr);
    // Call once every screen of the scene is built: a button whose screen the scene does
    // not have (the skin shop, until it is built) is taken off the title rather than
    // leading to an empty screen with no way back.
    static void HideButtonsWithoutScreens(const Objects& ui);
};
