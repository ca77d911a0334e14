#pragma once

#include <vector>

#include "engine/render/UiDrawList.h"

namespace eng {

class Canvas;

// Turns root canvases into draw batches: one batch per root canvas, quads in
// hierarchy order (parents under children, earlier siblings under later ones),
// colours multiplied by the canvas groups' alpha, clip rectangles from masks.
// Invisible graphics (alpha 0) add nothing. Batches come in drawing order: camera
// and world canvases before overlays, each by sorting order, then enabling order.
class UiBatcher {
public:
    static void Build(const std::vector<Canvas*>& roots, UiDrawList& out);
    // One canvas's batch (also for nested use by tests).
    static UiDrawBatch BuildBatch(const Canvas& root);
};

}  // namespace eng
