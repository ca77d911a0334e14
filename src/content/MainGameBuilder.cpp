#include "src/content/MainGameBuilder.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Core.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/ResourceLoader.h"
#include "src/board/BoardTemplates.h"
#include "src/board/StageDataConfigManager.h"
#include "src/board/StageManager.h"
#include "src/common/ConstDefine.h"
#include "src/content/InGameUiBuilder.h"
#include "src/drawing/DrawAreaManager.h"
#include "src/drawing/DrawAreaTemplates.h"
#include "src/drawing/InputManager.h"
#include "src/economy/SkinSelectManager.h"
#include "src/game/GameSceneManager.h"
#include "src/game/MainGameManager.h"
#include "src/presentation/CameraControl.h"
#include "src/trains/RunTrainTemplates.h"
#include "src/trains/TrainManager.h"

namespace {

constexpr float kFieldOfView = 60.0f;
// Portrait design screen: the narrow side decides how far back the camera stands.
constexpr float kDesignAspect = 720.0f / 1280.0f;
constexpr float kQuaterTilt = RunTrainTemplates::kCloseUpTilt;

struct BoardSize {
    int width = 6;
    int height = 8;
};

// The board is built on the first frame; its size is read now from the same stage map
// so that the view nodes can frame it.
BoardSize StageBoardSize(StageDataConfigManager& config) {
    BoardSize size;
    const int count = config.GetStageMaxNum();
    if (count <= 0) return size;
    const int stage = std::clamp(eng::PlayerPrefs::GetInt(ConstDefine::SAVENAME_STAGE_NUM), 1, count);
    const auto json = eng::ResourceLoader::LoadJson(std::string(StageManager::StageJsonFolder) +
                                                    StageManager::StageName(stage));
    if (!json || !json->is_object()) return size;
    const auto w = json->find("MapWidth");
    const auto h = json->find("MapHeight");
    if (w != json->end() && w->is_number_integer() && *w > 0) size.width = w->get<int>();
    if (h != json->end() && h->is_number_integer() && *h > 0) size.height = h->get<int>();
    return size;
}

// Centre of the tiles as the board places them (see StageManager::PanelLocalPosition).
eng::Vector3 BoardCentre(const BoardSize& size) {
    const eng::Vector3 first = StageManager::PanelLocalPosition(0, 0, size.width, size.height);
    const eng::Vector3 last =
        StageManager::PanelLocalPosition(size.width - 1, size.height - 1, size.width, size.height);
    return (first + last) * 0.5f;
}

// Distance at which a camera sees the whole board, with a margin of half a tile.
float FramingDistance(const BoardSize& size) {
    const float halfV = glm::radians(kFieldOfView * 0.5f);
    const float halfH = std::atan(std::tan(halfV) * kDesignAspect);
    const float width = size.width * 10.0f + 10.0f;
    const float depth = size.height * 10.0f + 10.0f;
    return std::max(width * 0.5f / std::tan(halfH), depth * 0.5f / std::tan(halfV));
}

eng::Transform* Node(const char* name, eng::Transform* parent) {
    return eng::GameObject::Create(name, parent)->transform();
}

struct MaterialSet {
    std::array<std::shared_ptr<eng::Material>, 4> panels;
    std::array<std::shared_ptr<eng::Material>, 4> trains;
};

const MaterialSet& StageMaterials() {
    static const MaterialSet set = [] {
        MaterialSet s;
        s.panels = {eng::Material::Create("panel_green", eng::Vector4(0.55f, 0.80f, 0.42f, 1)),
                    eng::Material::Create("panel_orange", eng::Vector4(0.96f, 0.66f, 0.33f, 1)),
                    eng::Material::Create("panel_white", eng::Vector4(0.93f, 0.93f, 0.90f, 1)),
                    eng::Material::Create("panel_pink", eng::Vector4(0.96f, 0.62f, 0.74f, 1))};
        // The start arrows take their colour from these names.
        s.trains = {eng::Material::Create("train_blue", eng::Vector4(0.25f, 0.45f, 0.95f, 1)),
                    eng::Material::Create("train_green", eng::Vector4(0.30f, 0.75f, 0.35f, 1)),
                    eng::Material::Create("train_red", eng::Vector4(0.90f, 0.25f, 0.22f, 1)),
                    eng::Material::Create("train_yellow", eng::Vector4(0.98f, 0.85f, 0.20f, 1))};
        return s;
    }();
    return set;
}

}  // namespace

void MainGameBuilder::RegisterTemplates(eng::PrefabRegistry& registry) {
    BoardTemplates::Register(registry);
    DrawAreaTemplates::Register();
    RunTrainTemplates::Register(registry);
}

MainGameBuilder::Objects MainGameBuilder::Build() {
    Objects out;
    eng::GameObject* root = eng::GameObject::Create("MainGame");

    // Board.
    eng::GameObject* stage = eng::GameObject::Create("StageManager", root->transform());
    auto* config = stage->AddComponent<StageDataConfigManager>();
    config->_PanelMatArray = StageMaterials().panels;
    config->_TrainMatArray = StageMaterials().trains;
    auto* board = stage->AddComponent<StageManager>();
    board->_StageDataConfigManager = config;
    board->m_cPanelParent = Node("PanelParent", stage->transform());
    board->_FieldItemParent = Node("FieldItemParent", stage->transform());
    board->_BackGroundParent = Node("BackGroundParent", stage->transform());
    out.board = board;

    auto* drawAreas =
        eng::GameObject::Create("DrawAreaManager", root->transform())->AddComponent<DrawAreaManager>();
    drawAreas->m_cPanelParent = board->m_cPanelParent;

    auto* trains = eng::GameObject::Create("TrainManager", root->transform())->AddComponent<TrainManager>();
    trains->_RunTrainParent = Node("RunTrainParent", trains->transform());

    // Camera rig: the view nodes frame the board; the camera starts under the quarter view.
    const BoardSize size = StageBoardSize(*config);
    const eng::Vector3 centre = BoardCentre(size);
    const float distance = FramingDistance(size);
    eng::GameObject* rig = eng::GameObject::Create(CameraControl::ObjectName, root->transform());
    auto* cameraControl = rig->AddComponent<CameraControl>();
    eng::Transform* top = Node("TopViewNode", rig->transform());
    top->SetPosition(centre + eng::Vector3(0, distance, 0));
    top->SetEulerAngles(eng::Vector3(90, 0, 0));
    eng::Transform* quater = Node("QuaterViewNode", rig->transform());
    const float tilt = glm::radians(kQuaterTilt);
    const float back = distance * 1.08f;
    quater->SetPosition(centre + eng::Vector3(0, back * std::sin(tilt), -back * std::cos(tilt)));
    quater->SetEulerAngles(eng::Vector3(kQuaterTilt, 0, 0));
    cameraControl->_TopViewNode = top;
    cameraControl->_QuaterViewNode = quater;
    cameraControl->_CloseUpCameraNode = Node("CloseUpCameraNode", rig->transform());
    cameraControl->_FirstPersonNode = Node("FirstPersonNode", rig->transform());
    cameraControl->_ThirdPersonNode = Node("ThirdPersonNode", rig->transform());

    eng::GameObject* cameraObject = eng::GameObject::Create("Main Camera", quater);
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<eng::Camera>();
    camera->fieldOfView = kFieldOfView;
    camera->nearClipPlane = 1.0f;
    camera->farClipPlane = 1000.0f;
    camera->backgroundColor = eng::Vector4(0.56f, 0.80f, 0.96f, 1);
    cameraControl->_MainCamera = camera;
    out.cameraControl = cameraControl;
    out.camera = camera;

    eng::RenderSystem& render = eng::Engine::Current().GetSystem<eng::RenderSystem>();
    render.lighting().sunDirection = glm::normalize(eng::Vector3(0.35f, 0.9f, -0.45f));
    render.lighting().sunColor = eng::Vector3(0.50f, 0.49f, 0.46f);
    render.lighting().ambient = eng::Vector3(0.55f, 0.57f, 0.60f);

    if (!InputManager::Instance()) eng::GameObject::Create("InputManager")->AddComponent<InputManager>();

    // The phase machine and the flow that drives it.
    eng::GameObject* gameObject = eng::GameObject::Create("MainGameManager", root->transform());
    auto* skins = gameObject->AddComponent<SkinSelectManager>();
    auto* game = gameObject->AddComponent<MainGameManager>();
    game->_TrainManager = trains;
    game->m_cDrawAreaManager = drawAreas;
    game->m_cStageManager = board;
    game->_SkinSelectManager = skins;
    game->_CameraControl = cameraControl;
    out.game = game;

    auto* scene =
        eng::GameObject::Create("GameSceneManager", root->transform())->AddComponent<GameSceneManager>();
    scene->_MainGameManager = game;
    out.scene = scene;

    const InGameUiBuilder::Objects overlay = InGameUiBuilder::Build(out);
    out.ui = overlay.ui;
    out.screen = overlay.screen;
    return out;
}
