#pragma once

#include <string_view>

#include "engine/core/Prefab.h"

namespace eng {
class Button;
class Camera;
class Canvas;
class GameObject;
}  // namespace eng

class BoardLookShelf;
class ScrollRectControl;
class SkinSelectManager;
class TitleSceneFlowManager;

// The skin shop screen of the title scene: its own canvas seen through the particle
// camera (so the coin flight and the flash draw over it), the picture of the skin in
// use, the strip of tiles in a paging scroll view, the two buying buttons and the way
// back. The shop's manager lives with the main game, which asks it for the models; this
// wires it to the screen and lists the screen as SKIN_CHANGE.
class SkinSelectScreenBuilder {
public:
    static constexpr int kCanvasSortingOrder = 25;
    static constexpr std::string_view kPanelTemplatePath = "Prefabs/SkinSelect/SkinPanel";
    // Tiles of 170 in columns 198 apart, two to a column; the view shows three columns.
    static constexpr float kTileSize = 170.0f;
    static constexpr int kColumnsShown = 3;

    struct Objects {
        eng::GameObject* screen = nullptr;
        eng::Canvas* canvas = nullptr;
        eng::Camera* particleCamera = nullptr;
        ScrollRectControl* scroll = nullptr;
        eng::Button* getCoinButton = nullptr;
        eng::Button* getSkinButton = nullptr;
        eng::Button* backButton = nullptr;
        eng::Button* boardsButton = nullptr;
        BoardLookShelf* boards = nullptr;
    };

    // The tile template; idempotent.
    static void RegisterTemplates(eng::PrefabRegistry& registry);
    // Builds it, inactive, in the active scene, wires `shop` to it and hands it to `flow`.
    static Objects Build(TitleSceneFlowManager* flow, SkinSelectManager* shop);
};
