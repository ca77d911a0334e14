#pragma once

#include <string>
#include <vector>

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
    static std::vector<std::string> CheckStage(int stage, int width, int height);
};
