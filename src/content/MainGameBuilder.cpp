#include "src/content/MainGameBuilder.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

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
    const int stage = StageManager::StageToPlay(count);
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

// The band of the design screen that the in-game controls leave free, as fractions of
// its height from the top (under the stage plate and the corner buttons, over the speed
// indicator), and the margin kept at the sides.
constexpr float kBandTop = 160.0f / 1280.0f;
constexpr float kBandBottom = 1132.0f / 1280.0f;
constexpr float kSideMargin = 8.0f / 720.0f;

// Distance at which a camera sees the whole board, with a margin of half a tile.
float FramingDistance(const BoardSize& size) {
    const float halfV = glm::radians(kFieldOfView * 0.5f);
    const float halfH = std::atan(std::tan(halfV) * kDesignAspect);
    const float width = size.width * 10.0f + 10.0f;
    const float depth = size.height * 10.0f + 10.0f;
    return std::max(width * 0.5f / std::tan(halfH), depth * 0.5f / std::tan(halfV));
}

struct ViewFit {
    bool fits = false;
    float middle = 0.0f;  // of the board's extent, as a fraction of the height from the top
};

// How a camera pitched down by `pitch` degrees at `eye` shows the board (and a train's
// height above it) against the free band.
ViewFit Measure(const BoardSize& size, float pitch, const eng::Vector3& eye) {
    const eng::Vector3 centre = BoardCentre(size);
    const float halfW = size.width * 5.0f + 1.0f;
    const float halfD = size.height * 5.0f + 1.0f;
    const eng::Quaternion q(glm::radians(eng::Vector3(pitch, 0, 0)));
    const eng::Vector3 forward = q * eng::Vector3(0, 0, 1);
    const eng::Vector3 up = q * eng::Vector3(0, 1, 0);
    const eng::Vector3 right = q * eng::Vector3(1, 0, 0);
    const float tanV = std::tan(glm::radians(kFieldOfView * 0.5f));
    const float tanH = tanV * kDesignAspect;
    float top = 1e9f, bottom = -1e9f, left = 1e9f, rightmost = -1e9f;
    for (float x : {-halfW, halfW}) {
        for (float y : {0.0f, 3.0f}) {
            for (float z : {-halfD, halfD}) {
                const eng::Vector3 v = centre + eng::Vector3(x, y, z) - eye;
                const float depth = glm::dot(v, forward);
                if (depth <= 0.1f) return {};
                const float fromTop = (1.0f - glm::dot(v, up) / (depth * tanV)) * 0.5f;
                const float fromLeft = (1.0f + glm::dot(v, right) / (depth * tanH)) * 0.5f;
                top = std::min(top, fromTop);
                bottom = std::max(bottom, fromTop);
                left = std::min(left, fromLeft);
                rightmost = std::max(rightmost, fromLeft);
            }
        }
    }
    ViewFit fit;
    fit.fits =
        top >= kBandTop && bottom <= kBandBottom && left >= kSideMargin && rightmost <= 1.0f - kSideMargin;
    fit.middle = (top + bottom) * 0.5f;
    return fit;
}

// Where a camera pitched down by `pitch` degrees stands to show the whole board inside
// the free band as large as the band allows, the board centred in it; `fallback` when no
// distance fits.
eng::Vector3 ClosestView(const BoardSize& size, float pitch, const eng::Vector3& fallback) {
    const eng::Quaternion q(glm::radians(eng::Vector3(pitch, 0, 0)));
    const eng::Vector3 forward = q * eng::Vector3(0, 0, 1);
    const eng::Vector3 up = q * eng::Vector3(0, 1, 0);
    const float tanV = std::tan(glm::radians(kFieldOfView * 0.5f));
    const float bandMid = (kBandTop + kBandBottom) * 0.5f;
    eng::Vector3 target = BoardCentre(size);
    for (float d = 20.0f; d < 3000.0f; d *= 1.01f) {
        for (int pass = 0; pass < 4; ++pass) {
            const ViewFit fit = Measure(size, pitch, target - forward * d);
            if (fit.fits) return target - forward * d;
            if (fit.middle == 0.0f) break;
            // A board seen too low moves the camera down, and so the board up.
            target -= up * ((fit.middle - bandMid) * 2.0f * d * tanV);
        }
    }
    return fallback;
}

// The same at `preferred` when that already shows the whole board inside the band.
eng::Vector3 FitView(const BoardSize& size, float pitch, const eng::Vector3& preferred) {
    if (Measure(size, pitch, preferred).fits) return preferred;
    return ClosestView(size, pitch, preferred);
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
    eng::GameObject* rig = eng::GameObject::Create(CameraControl::ObjectName, root->transform());
    auto* cameraControl = rig->AddComponent<CameraControl>();
    eng::Transform* top = Node("TopViewNode", rig->transform());
    const eng::Vector3 centre = BoardCentre(size);
    const float distance = FramingDistance(size);
    top->SetPosition(FitView(size, 90.0f, centre + eng::Vector3(0, distance, 0)));
    top->SetEulerAngles(eng::Vector3(90, 0, 0));
    eng::Transform* quater = Node("QuaterViewNode", rig->transform());
    const float tilt = glm::radians(kQuaterTilt);
    const float back = distance * 1.08f;
    quater->SetPosition(
        FitView(size, kQuaterTilt, centre + eng::Vector3(0, back * std::sin(tilt), -back * std::cos(tilt))));
    quater->SetEulerAngles(eng::Vector3(kQuaterTilt, 0, 0));
    cameraControl->_TopViewNode = top;
    cameraControl->_QuaterViewNode = quater;
    eng::Transform* run = Node("RunViewNode", rig->transform());
    run->SetPosition(ClosestView(size, kQuaterTilt, quater->position()));
    run->SetEulerAngles(eng::Vector3(kQuaterTilt, 0, 0));
    cameraControl->_RunViewNode = run;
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

std::shared_ptr<eng::Material> MainGameBuilder::PanelMaterial(std::string_view stageColour) {
    // The order of the config's panel array.
    constexpr std::string_view kNames[] = {"緑", "オレンジ", "白", "ピンク"};
    for (size_t i = 0; i < std::size(kNames); ++i)
        if (stageColour == kNames[i]) return StageMaterials().panels[i];
    return nullptr;
}
