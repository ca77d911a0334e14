#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "src/board/PanelData.h"
#include "src/board/TileCatalogue.h"

class TileLooks;

// Turns catalogue entries into tile objects: a root named after the tile with its
// PanelData, an "Anchors" node holding one group per track ("Anchor_<i>" children at the
// points) or, for a draw area, its anchor objects, an "offsetPos2x2" node on larger
// tiles, and a "Surface" node for the tile's look.
class TileBuilder {
public:
    static constexpr std::string_view PanelFolder = "Prefabs/MainGame/Panel/";
    static constexpr const char* AnchorsNodeName = "Anchors";
    static constexpr const char* SurfaceNodeName = "Surface";
    static constexpr const char* CentreNodeName = "offsetPos2x2";

    // Makes the component of a draw-area tile once its nodes exist (the drawing code
    // registers one); without it a draw area gets a plain PanelData.
    using DrawAreaFactory = std::function<PanelData*(eng::GameObject& root, const TileCatalogue::Tile& tile)>;
    static void SetDrawAreaFactory(DrawAreaFactory factory);

    // Makes "Prefabs/MainGame/Panel/<name>" instantiable for every catalogue tile.
    static void Register(eng::PrefabRegistry& registry);
    // The templates of the shared catalogue in "MapData" order (empty when it is missing).
    static std::vector<eng::Prefab> CataloguePrefabs();
    static eng::Prefab MakePrefab(const TileCatalogue::Tile& tile);
    static eng::GameObject* Build(const TileCatalogue::Tile& tile);
    static eng::GameObject* Build(const TileCatalogue::Tile& tile, const TileLooks& looks);
};
