#pragma once

#include <functional>
#include <string>
#include <vector>

namespace eng {
class Camera;
}
class MainGameManager;

// Whether the whole board sits between the in-game screen's top controls (the stage
// plate, the reset and view buttons) and its bottom ones (the speed indicator) in the
// top and the quarter view, on a window of a given size: no control covers a tile and
// no tile leaves the picture.
class BoardFraming {
public:
    // Names of the controls the board must keep clear of.
    static const std::vector<std::string>& ControlNames();

    // One line per problem ("Top: tile (2, 0) under ResetButton"); empty when it fits.
    // Runs the game headless on `stage` up to the drawing phase on a screen of the size.
    // In the top view, where the player draws, no goal frame, start arrow or "draw" banner
    // may cover a draw-area tile or a kept anchor either; `tamper` may move pieces first.
    static std::vector<std::string> CheckStage(int stage, int width, int height,
                                               const std::function<void(MainGameManager&)>& tamper = {});
    // The covers of the top view's check: one line per piece over a draw-area tile or anchor.
    static std::vector<std::string> CheckCovers(const char* view, const eng::Camera& camera,
                                                MainGameManager& game);
};
