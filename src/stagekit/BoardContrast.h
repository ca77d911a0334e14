#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace eng {
class Engine;
class Renderer;
}  // namespace eng
class MainGameManager;

// How well the pieces of a board stand out on the picture the player sees. A piece is
// found on the rendered frame itself: the frame is drawn again with the piece hidden and
// with it painted in a key colour, and the pixels that change are its footprint. Its
// colour (the median luminance of the footprint) is compared with the pixels in a thin
// ring around it, as a contrast ratio of relative luminances (1 to 21).
class BoardContrast {
public:
    static constexpr float kMinimumRatio = 3.0f;
    // Width of the ring of surroundings, in pixels of a 720 pixel wide frame.
    static constexpr int kRingPixels = 5;
    // Smaller footprints are edge shimmer, not pieces.
    static constexpr int kMinimumPixels = 12;

    enum class Element { Pad, Anchor, GoalFrame, GoalNumber, Train, Line, Count };
    static constexpr int kElementCount = static_cast<int>(Element::Count);
    static const char* ElementName(Element element);

    struct Figure {
        Element element = Element::Pad;
        float ratio = 0.0f;
        int pixels = 0;        // footprint size
        eng::Vector2 centre;   // footprint centre, pixels from the top left
        float inside = 0.0f;   // relative luminance of the piece
        float outside = 0.0f;  // and of its surroundings
        eng::Vector3 colour{0};  // the footprint's median sRGB, channel by channel
        // How much more the piece fills its bounding box turned by 45 degrees than its
        // upright one: a disc 0, a square on its corner 0.5, an upright square -0.5.
        float corners = 0.0f;
    };

    // Anchors and coins both lie on the board; a player must tell them apart by colour
    // and by shape alike. Below these they count as the same.
    static constexpr float kMinimumHueDifference = 40.0f;     // degrees of CIELAB hue
    static constexpr float kMinimumColourDifference = 25.0f;  // CIE76 delta E, for greys
    static constexpr float kMinimumCornersDifference = 0.25f;
    // One line for each way in which the coins look like the anchors, each kind taken by
    // its median colour and corners; empty when they differ in both (or either is missing).
    // Colours differ by hue, as shading and blending change their lightness; where either
    // is nearly grey, by CIE76 delta E.
    static std::vector<std::string> CompareAnchorsAndCoins(const std::vector<Figure>& anchors,
                                                           const std::vector<Figure>& coins);
    // CIELAB of an sRGB colour (channels 0..1), under D65.
    static eng::Vector3 Lab(const eng::Vector3& srgb);

    // The outcome for one board: every piece found, and the kinds that the board has but
    // whose pieces could not be seen at all (a failure too).
    struct Report {
        std::vector<Figure> figures;
        std::vector<Element> missing;
        std::vector<Figure> coins;       // measured for their look only, not their contrast
        std::vector<std::string> looks;  // CompareAnchorsAndCoins of the board
        std::string error;  // the board could not be measured
        std::shared_ptr<eng::Texture> picture;  // the board as measured, lines drawn
        std::optional<Figure> Lowest(Element element) const;
        bool Passes() const;
    };

    // Relative luminance of an sRGB colour (channels 0..1).
    static float Luminance(const eng::Vector4& srgb);
    // (lighter + 0.05) / (darker + 0.05).
    static float Ratio(float luminanceA, float luminanceB);

    // The pieces of one kind on `shown`: the connected regions where `shown` differs from
    // either other frame, each measured against its ring.
    // With `asOne` every changed pixel belongs to one piece (a pad cut by the rails that
    // cross the edge of its anchors' sockets is still one pad).
    static std::vector<Figure> MeasurePieces(const eng::Texture& shown, const eng::Texture& hidden,
                                             const eng::Texture& keyed, Element element, bool asOne = false);

    // Draws the current frame of the engine with the given renderers hidden, keyed or as
    // they are, and reads it back. Null without a render backend.
    using Frame = std::shared_ptr<eng::Texture>;
    enum class Look { AsIs, Hidden, Keyed };
    static Frame DrawFrame(eng::Engine& engine, const std::vector<eng::Renderer*>& renderers, Look look);

    // Every kind of piece on the board of the game in its drawing phase, seen through the
    // engine's screen. Draws one line across every draw area first (the last step before
    // measuring, without stepping the game, so the trains stay put).
    static Report MeasureBoard(eng::Engine& engine, MainGameManager& game);

    // Runs the game's title and start button on a rendering engine up to the drawing
    // phase of `stage` in the top view, then measures its board. The engine is made here;
    // the caller provides the GPU context through `attach`.
    static Report MeasureStage(int stage, const std::function<void(eng::Engine&)>& attach);
};
