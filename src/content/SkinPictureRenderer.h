#pragma once

#include <memory>

namespace eng {
class Texture;
}

// The shop's picture of a skin: its lead model seen from the front left and a little
// above, on a transparent background. Run it on an engine that really draws, with a
// square frame of the picture's size, the train templates registered and an active
// scene; it builds the model and its camera there and removes them again.
class SkinPictureRenderer {
public:
    static constexpr int kSize = 256;

    // The picture as drawn, row 0 at the top; null when the model is missing or nothing
    // could be read back.
    static std::shared_ptr<eng::Texture> Render(int skin);
};
