/*
 * Creates a tile's object tree from its catalogue entry and wraps that work in prefabs. A prefab
 * makes its meshes on the first instance and hands them to Build again for later ones.
 * CataloguePrefabs keeps its prefabs until the shared catalogue is read anew, while the registered
 * provider makes a new prefab per lookup. The draw-area factory is shared state read during Build,
 * so it has to be set before draw areas are built.
 */
#include "src/board/TileBuilder.h"

#include "engine/core/Transform.h"
#include "src/board/TileLooks.h"

namespace {

TileBuilder::DrawAreaFactory& Factory() {
    static TileBuilder::DrawAreaFactory factory;
    return factory;
}

eng::GameObject* Child(const std::string& name, eng::GameObject* parent, const eng::Vector3& position) {
    eng::GameObject* child = eng::GameObject::Create(name, parent->transform());
    child->transform()->SetLocalPosition(position);
    return child;
}

}  // namespace

void TileBuilder::SetDrawAreaFactory(DrawAreaFactory factory) { Factory() = std::move(factory); }

eng::GameObject* TileBuilder::Build(const TileCatalogue::Tile& tile) { return Build(tile, TileLooks(tile)); }

eng::GameObject* TileBuilder::Build(const TileCatalogue::Tile& tile, const TileLooks& looks) {
    eng::GameObject* root = eng::GameObject::Create(tile.name);
    eng::GameObject* surface = Child(SurfaceNodeName, root, eng::Vector3(0, 0, 0));
    eng::GameObject* anchors = Child(AnchorsNodeName, root, eng::Vector3(0, 0, 0));
    for (const TileCatalogue::Track& track : tile.tracks) {
        eng::GameObject* group = Child(track.name, anchors, eng::Vector3(0, 0, 0));
        for (size_t i = 0; i < track.points.size(); ++i) {
            Child("Anchor_" + std::to_string(i), group, track.points[i]);
        }
    }
    for (const TileCatalogue::Anchor& anchor : tile.anchors) Child(anchor.name, anchors, anchor.position);
    // One-cell tiles get no centre node, and the panel's offsetPos2x2 is then left as the
    // component made it.
    eng::GameObject* centre = tile.size > 1 ? Child(CentreNodeName, root, tile.offsetPos2x2) : nullptr;
    // Apply hangs marks on the children of the anchors node, so the anchors must exist by now.
    eng::MeshRenderer* surfaceRenderer = looks.Apply(*root, *surface, *anchors->transform());

    PanelData* panel = nullptr;
    if (tile.type == PanelBreed::ePanelType::DrawArea && Factory()) panel = Factory()(*root, tile);
    if (!panel) panel = root->AddComponent<PanelData>();
    // Set after the factory has run, so these values replace whatever it put in the same fields.
    panel->_PanelBreed._ePanelType = tile.type;
    panel->_PanelBreed._ePanelSize = PanelBreed::SizeFromCells(tile.size);
    panel->_PanelBreed._MeshRen = surfaceRenderer;
    panel->_AnchorsNode = anchors->transform();
    if (centre) panel->offsetPos2x2 = centre->transform();
    panel->_PanelMoveOffSet = tile.exits;
    return root;
}

eng::Prefab TileBuilder::MakePrefab(const TileCatalogue::Tile& tile) {
    // The meshes are made on the first instance and shared by the later ones.
    auto looks = std::make_shared<std::shared_ptr<const TileLooks>>();
    // The lambda owns a copy of the tile and so outlives the catalogue. Its copies share one slot,
    // hence one set of meshes.
    return eng::Prefab{std::string(PanelFolder) + tile.name, [tile, looks] {
                           if (!*looks) *looks = std::make_shared<const TileLooks>(tile);
                           return Build(tile, **looks);
                       }};
}

std::vector<eng::Prefab> TileBuilder::CataloguePrefabs() {
    // Kept for as long as the catalogue is, so every stage reuses the tiles' meshes.
    static std::vector<eng::Prefab> prefabs;
    static uint64_t builtFor = 0;
    // Shared() may load the catalogue and raise the generation, so it runs before the comparison.
    // A loaded catalogue has generation 1 or more, so the initial 0 never matches.
    const TileCatalogue* catalogue = TileCatalogue::Shared();
    if (!catalogue) return {};
    if (builtFor != TileCatalogue::SharedGeneration() || prefabs.empty()) {
        prefabs.clear();
        for (const TileCatalogue::Tile& tile : catalogue->tiles) prefabs.push_back(MakePrefab(tile));
        builtFor = TileCatalogue::SharedGeneration();
    }
    return prefabs;
}

void TileBuilder::Register(eng::PrefabRegistry& registry) {
    registry.RegisterProvider([](const std::string& path) -> std::optional<eng::Prefab> {
        // A match at position 0 means the path starts with the panel folder; the rest is the tile
        // name.
        if (path.rfind(PanelFolder, 0) != 0) return std::nullopt;
        const TileCatalogue* catalogue = TileCatalogue::Shared();
        const TileCatalogue::Tile* tile =
            catalogue ? catalogue->Find(path.substr(PanelFolder.size())) : nullptr;
        if (!tile) return std::nullopt;
        return MakePrefab(*tile);
    });
}
