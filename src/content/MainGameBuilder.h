#pragma once

#include <memory>
#include <string_view>

#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"

namespace eng {
class GameObject;
}

namespace eng {
class Camera;
class Material;
}  // namespace eng

class CameraControl;
class GameSceneManager;
class GameUIControl;
class MainGameManager;
class StageManager;

// The main game's part of the title scene: the board of the stage in "STAGE_NUM", the
// draw-area and train managers, the phase machine with its scene flow, the camera rig
// with a perspective "Main Camera" over the board, the light, and the in-game overlay
// (its canvas is the main game screen, inactive until the screen shows).
class MainGameBuilder {
public:
    struct Objects {
        eng::Ref<MainGameManager> game;
        eng::Ref<GameSceneManager> scene;
        eng::Ref<StageManager> board;
        eng::Ref<CameraControl> cameraControl;
        eng::Ref<eng::Camera> camera;
        eng::Ref<GameUIControl> ui;
        eng::GameObject* screen = nullptr;
    };

    // The tile surface of a "StageDataConfig" colour name (緑, オレンジ, 白, ピンク); null
    // for any other.
    static std::shared_ptr<eng::Material> PanelMaterial(std::string_view stageColour);

    // Templates the main game loads by path (board, draw areas, trains); idempotent.
    static void RegisterTemplates(eng::PrefabRegistry& registry);
    // Builds it all in the active scene; the game sets itself up on the first frame.
    static Objects Build();
};
