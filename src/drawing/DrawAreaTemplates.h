#pragma once

#include "engine/core/GameObject.h"
#include "src/board/TileCatalogue.h"
#include "src/common/GameLayers.h"

class DrawArea;

// Makes draw-area tiles: on top of the board's tile nodes it adds the DrawArea, its hit
// collider on "Panel", the drawing rectangle's corners, one line renderer per slot, the
// line camera and the plane that shows its texture, and on every anchor its mark,
// touch range, arrow and sensor.
class DrawAreaTemplates {
public:
    // Layer of the drawn lines: only the draw areas' own cameras look at it.
    static constexpr int DrawLineLayer = GameLayers::DrawLine;

    // Hands the board the draw-area factory and names the line layer; idempotent.
    static void Register();
    // The factory itself: expects the board's "Anchors" node with the anchor objects.
    static DrawArea* Build(eng::GameObject& root, const TileCatalogue::Tile& tile);
};
