/*
 * Draws a stage from above into a PNG file. Render reads the map for the picture size, runs a
 * headless StageSimulator to learn which anchors and line counts each draw area ends up with, and
 * then builds the real board in its own engine on an offscreen context. The helpers adjust that
 * board before the picture is taken: ApplyAnchorMasks and ShowAreasAsPlayed hide anchors, and
 * AddStartMarkers puts arrows and numbers where trains start. The order matters, because the
 * simulator must be gone before the engine starts and the board must exist before the helpers run.
 * StageNumber turns a stage name into its number.
 */
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "apps/stagetool/StageTool.h"
#include "engine/core/Core.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/storage/AssetPaths.h"
#include "engine/storage/PlayerPrefs.h"
#include "src/board/BoardTemplates.h"
#include "src/board/MapDataToJson.h"
#include "src/board/StageDataConfigManager.h"
#include "src/board/StageManager.h"
#include "src/stagekit/StageValidator.h"
#include "src/common/ConstDefine.h"
#include "src/common/GameLayers.h"
#include "src/stagekit/StageSimulator.h"

namespace stagetool {

namespace {

constexpr int kDefaultScale = 64;  // pixels per tile
// Used for both the picture size and the camera's view, which must agree or the tiles would be
// drawn at the wrong scale.
constexpr int kMarginTiles = 1;
constexpr const char* kSceneName = "StageRender";

void FillMaterials(StageDataConfigManager& config) {
    // Tiles green, orange, white, pink; trains blue, green, red, yellow.
    const eng::Vector4 tiles[] = {{0.56f, 0.80f, 0.44f, 1},
                                  {0.98f, 0.70f, 0.38f, 1},
                                  {0.94f, 0.94f, 0.90f, 1},
                                  {0.97f, 0.70f, 0.80f, 1}};
    const eng::Vector4 trains[] = {{0.22f, 0.46f, 0.95f, 1},
                                   {0.20f, 0.70f, 0.30f, 1},
                                   {0.90f, 0.22f, 0.20f, 1},
                                   {1.00f, 0.84f, 0.15f, 1}};
    const char* tileNames[] = {"PanelGreen", "PanelOrange", "PanelWhite", "PanelPink"};
    const char* trainNames[] = {"TrainBlue", "TrainGreen", "TrainRed", "TrainYellow"};
    // Names and colours are matched by index, so entry i of each pair of arrays must describe the
    // same material.
    for (int i = 0; i < 4; ++i) {
        config._PanelMatArray[i] = eng::Material::Create(tileNames[i], tiles[i]);
        config._TrainMatArray[i] = eng::Material::Create(trainNames[i], trains[i]);
    }
}

// Turns a direction word of the stage data into a unit vector on the ground plane, with up as +z
// (north) and right as +x (east). Any other word gives nullopt, and the caller then draws no
// arrow.
std::optional<eng::Vector3> Heading(const std::string& word) {
    if (word == "上") return eng::Vector3(0, 0, 1);
    if (word == "下") return eng::Vector3(0, 0, -1);
    if (word == "左") return eng::Vector3(-1, 0, 0);
    if (word == "右") return eng::Vector3(1, 0, 0);
    return std::nullopt;
}

// The board shows no trains before the game places them: an arrow in the train's
// colour along its start direction, and its number, stand in for the train.
void AddStartMarkers(StageManager& board) {
    // Built on the first call and shared by all markers, as only the material differs from train
    // to train.
    static const auto shaft = eng::MeshBuilder::Box(eng::Vector3(4.0f, 0.3f, 1.1f));
    static const auto head = eng::MeshBuilder::Cylinder(1.9f, 0.3f, 3);
    const auto materials = board.GetTrainMatData();
    const auto words = board.GetTrainDirData();
    // The loop also stops at TrainSlots, so a larger train count in the stage does not push the
    // index past the slots.
    for (int i = 0; i < board.GetCurrentStageTrainNum() && i < static_cast<int>(StageDataConfigManager::TrainSlots); ++i) {
        const Vector2Int start = board.GetTrainStartPos(i);
        // GetData takes the row first, so y goes before x. A start position without a tile gets no
        // marker.
        const PanelData* tile = board.GetData(start.y, start.x);
        if (!tile) continue;
        eng::GameObject* marker = eng::GameObject::Create("StartMarker_" + std::to_string(i + 1));
        marker->transform()->SetPosition(tile->transform()->position());
        const std::optional<eng::Vector3> heading = words ? Heading((*words)[i]) : std::nullopt;
        // A train without a material in its slot gets a plain one, so its arrow is still drawn.
        const std::shared_ptr<eng::Material> material =
            materials && (*materials)[i] ? (*materials)[i] : eng::Material::Create("Train", eng::Vector4(1));
        if (heading) {
            // Both meshes point along +x; turn them onto the heading.
            const float yaw = std::atan2(-heading->z, heading->x) * 180.0f / 3.14159265f;
            eng::GameObject* arrow = eng::GameObject::Create("Arrow", marker->transform());
            arrow->transform()->SetLocalPosition(eng::Vector3(0, 0.6f, 0));
            arrow->transform()->SetLocalEulerAngles(eng::Vector3(0, yaw, 0));
            eng::GameObject* body = eng::GameObject::Create("Shaft", arrow->transform());
            // The shaft is shifted back and the head forward along the arrow's own x axis. Both
            // are children of the arrow, so its yaw turns them together.
            body->transform()->SetLocalPosition(eng::Vector3(-0.8f, 0, 0));
            eng::AddMesh(body, shaft, material);
            eng::GameObject* tip = eng::GameObject::Create("Head", arrow->transform());
            tip->transform()->SetLocalPosition(eng::Vector3(1.6f, 0, 0));
            eng::AddMesh(tip, head, material);
        }
        // Digit images are numbered from 1, so slot 0 loads "Image/Digits/1". The number does not
        // depend on the heading, and without a sprite just the number is left out.
        if (auto sprite = eng::SpriteLibrary::Load("Image/Digits/" + std::to_string(i + 1))) {
            eng::GameObject* number = eng::GameObject::Create("Number", marker->transform());
            number->transform()->SetLocalPosition(eng::Vector3(-3.2f, 0.7f, 2.8f));
            number->transform()->SetRotation(eng::Quat(1, 0, 0, 1));
            number->transform()->SetLocalScale(eng::Vector3(2.5f, 2.5f, 2.5f));
            number->AddComponent<eng::SpriteRenderer>(sprite);
        }
    }
}

// The draw areas in board order (row by row, west to east), each once.
std::vector<PanelData*> DrawAreasInBoardOrder(StageManager& board) {
    std::vector<PanelData*> areas;
    for (int r = 0; r < board.MapHeight(); ++r) {
        for (int c = 0; c < board.MapWidth(); ++c) {
            PanelData* tile = board.m_cPanels[r][c].Get();
            // A tile can be found in more than one cell, so it is taken just at the cell its own
            // PanelPos names. One with PanelPos (2, 1) is added at r = 1, c = 2 and skipped
            // elsewhere. The masks and the simulator's areas are matched to this list by index, so
            // its order must not change.
            if (tile && tile->PanelPos == Vector2Int(c, r) &&
                tile->GetPanelBreed().GetPanelType() == PanelBreed::ePanelType::DrawArea)
                areas.push_back(tile);
        }
    }
    return areas;
}

// Keeps only the anchors the stage's masks keep, as the draw areas do when the game sets
// them up.
void ApplyAnchorMasks(StageManager& board) {
    const auto& masks = board.GetDrawAreaAnchorsArray();
    const std::vector<PanelData*> areas = DrawAreasInBoardOrder(board);
    // Mask i belongs to area i. If the two lists differ in length, the surplus entries of the
    // longer one are ignored.
    for (size_t i = 0; i < areas.size() && i < masks.size(); ++i) {
        const DrawAreaAnchor& mask = masks[i];
        eng::Transform* anchors = areas[i]->_AnchorsNode.Get();
        if (!anchors) continue;
        const std::pair<char, const std::vector<bool>*> sides[] = {
            {'L', &mask.m_cAnchorL}, {'R', &mask.m_cAnchorR}, {'T', &mask.m_cAnchorT}, {'B', &mask.m_cAnchorB}};
        for (const auto& [letter, flags] : sides) {
            for (size_t k = 0; k < flags->size(); ++k) {
                if ((*flags)[k]) continue;
                // Anchors are found by name, built from the side letter and the index of the flag:
                // a false m_cAnchorT[2] switches off "Anchor_T2". A name with no matching child is
                // passed over.
                const std::string name = std::string("Anchor_") + letter + std::to_string(k);
                if (eng::Transform* anchor = anchors->Find(name)) anchor->gameObject()->SetActive(false);
            }
        }
    }
}

// Hides the anchors the game removes because they face a blank tile or the edge (the
// game finds them with its sensors; `kept` holds what a simulated start left, per area in
// board order), and marks each area with the number of lines it takes.
void ShowAreasAsPlayed(StageManager& board, const std::vector<StageSimulator::AreaInfo>& kept) {
    const std::vector<PanelData*> areas = DrawAreasInBoardOrder(board);
    // Pairs areas by index as the masks do, so both lists must be in board order.
    for (size_t i = 0; i < areas.size() && i < kept.size(); ++i) {
        const StageSimulator::AreaInfo& info = kept[i];
        if (eng::Transform* anchors = areas[i]->_AnchorsNode.Get()) {
            for (eng::Transform* anchor : anchors->children()) {
                const std::string& name = anchor->gameObject()->name();
                // Anchors are compared by name with those the simulated start kept. This step just
                // switches anchors off, so one already hidden by a mask stays hidden even if its
                // name is in the list.
                if (std::find(info.anchors.begin(), info.anchors.end(), name) == info.anchors.end())
                    anchor->gameObject()->SetActive(false);
            }
        }
        // The image is chosen by the line count itself, so an area that takes 3 lines loads
        // "Image/Digits/3". Without that image the area stays unmarked.
        auto sprite = eng::SpriteLibrary::Load("Image/Digits/" + std::to_string(info.slots));
        if (!sprite) continue;
        // In the area's north-west corner, clear of the anchors at the edge middles.
        eng::GameObject* count = eng::GameObject::Create("LineCount", areas[i]->transform());
        count->transform()->SetLocalPosition(eng::Vector3(-3.2f, 0.7f, 3.0f));
        count->transform()->SetRotation(eng::Quat(1, 0, 0, 1));
        count->transform()->SetLocalScale(eng::Vector3(2.2f, 2.2f, 2.2f));
        // A dark tint, which keeps the line count apart from the untinted train numbers.
        count->AddComponent<eng::SpriteRenderer>(sprite)->color = eng::Vector4(0.15f, 0.15f, 0.2f, 1);
    }
}

}  // namespace

// Reads a stage number from "Stage07" or from bare digits such as "7", and returns 0 for anything
// else, which callers treat as an error. Text without digits, trailing characters, values below 1
// and numbers too large for an int all give 0.
int StageNumber(const std::string& text) {
    const std::string digits = text.rfind("Stage", 0) == 0 ? text.substr(5) : text;
    int number = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (ec != std::errc() || end != digits.data() + digits.size() || number < 1) return 0;
    // With the prefix, the text must match the name StageName builds for the number, so a
    // differently padded spelling is refused. Bare digits skip this check, so "7" and "07" both
    // give 7.
    if (text.rfind("Stage", 0) == 0 && StageManager::StageName(number) != text) return 0;
    return number;
}

int Render(const Invocation& invocation) {
    std::vector<std::string> positional;
    int scale = kDefaultScale;
    for (size_t i = 0; i < invocation.args.size(); ++i) {
        const std::string& arg = invocation.args[i];
        if (arg == "--scale") {
            const std::optional<long long> value =
                ReadWholeNumber("render", {"--scale", 8, 256, " pixels per tile"}, invocation.args, i);
            if (!value) return kUsage;
            scale = static_cast<int>(*value);
        } else if (arg.rfind("--", 0) == 0) {
            std::fprintf(stderr, "stagetool render: unknown option '%s'\n", arg.c_str());
            return kUsage;
        } else {
            positional.push_back(arg);
        }
    }
    // The options are already taken out, so exactly the stage name and the output path must
    // remain.
    if (positional.size() != 2) {
        std::fprintf(stderr, "usage: stagetool render [--assets DIR] [--scale PX] StageNN OUT.png\n");
        return kUsage;
    }
    const int number = StageNumber(positional[0]);
    if (number == 0) {
        std::fprintf(stderr, "stagetool render: '%s' is not a stage name like Stage07\n",
                     positional[0].c_str());
        return kUsage;
    }
    const std::string stageName = StageManager::StageName(number);
    const std::filesystem::path out = positional[1];

    // The map decides the picture's size, so read it before anything is set up.
    std::string problem;
    const std::filesystem::path mapFile =
        invocation.assets / StageManager::StageJsonFolder / (stageName + ".json");
    MapDataJson record;
    const std::optional<std::string> text = StageValidator::ReadFile(mapFile, problem);
    // Either step leaves its reason in problem, so one message serves an unreadable file and a bad
    // record.
    if (!text || !MapDataToJson::ParseRecord(*text, record, problem)) {
        std::fprintf(stderr, "stagetool render: %s: %s\n", mapFile.string().c_str(), problem.c_str());
        return kProblems;
    }
    // What the game keeps of each area once it has set the stage up, from a headless start
    // that is over before this tool's own engine exists.
    std::vector<StageSimulator::AreaInfo> kept;
    {
        eng::Log::SetEchoToStderr(false);
        StageSimulator sim(invocation.assets, number);
        eng::Log::SetEchoToStderr(true);
        // A stage that cannot be built fails below, with the board's own errors.
        if (sim.Ready()) kept = sim.Areas();
    }
    // One tile of the surroundings on every side, where the background's scenery stands.
    const int width = (record.MapWidth + 2 * kMarginTiles) * scale;
    const int height = (record.MapHeight + 2 * kMarginTiles) * scale;

    std::string error;
    // Declared before the engine and so destroyed after it, which keeps the context alive while
    // the engine shuts down.
    std::unique_ptr<eng::OffscreenContext> offscreen = eng::OffscreenContext::Create(width, height, &error);
    if (!offscreen) {
        std::fprintf(stderr, "stagetool render: no GL available (%s)\n", error.c_str());
        return kProblems;
    }
    // The board's own warnings (covered cells, "なし" trains) are expected; its errors are not.
    eng::Log::SetEchoToStderr(false);
    // The echo is off, so this listener is what still brings errors to stderr while warnings stay
    // hidden.
    const int echo = eng::Log::AddListener([](const eng::LogEntry& entry) {
        if (entry.level == eng::LogLevel::Error) std::fprintf(stderr, "[error] %s\n", entry.text.c_str());
    });
    // Removes the listener on every way out of the function, including the early error returns. It
    // is declared before the engine, so errors logged during the engine's destruction are still
    // shown.
    struct EchoOff {
        int id;
        ~EchoOff() { eng::Log::RemoveListener(id); }
    } echoOff{echo};

    eng::AssetPaths::SetAssetRoot(invocation.assets);
    eng::EngineOptions options;
    options.headless = false;
    eng::Engine engine(options);
    offscreen->Attach(engine);
    GameLayers::Register();
    BoardTemplates::Register(engine.prefabs());

    StageManager* board = nullptr;
    // The callback builds the smallest scene the board needs and hands the board out through the
    // captured pointer. The pointer stays null if the callback has not run by the end of Boot,
    // which is tested below.
    engine.RegisterScene(kSceneName, [&board] {
        eng::GameObject* root = eng::GameObject::Create("StageRoot");
        auto* config = root->AddComponent<StageDataConfigManager>();
        FillMaterials(*config);
        board = root->AddComponent<StageManager>();
        // The board is wired up by hand here: its config and parent nodes must be set before
        // InitSetting builds the stage.
        board->_StageDataConfigManager = config;
        board->m_cPanelParent = eng::GameObject::Create("PanelParent", root->transform())->transform();
        board->_FieldItemParent = eng::GameObject::Create("FieldItemParent", root->transform())->transform();
        board->_BackGroundParent =
            eng::GameObject::Create("BackGroundParent", root->transform())->transform();
    });
    engine.Boot(kSceneName);
    if (!board) {
        std::fprintf(stderr, "stagetool render: the board could not be set up\n");
        return kProblems;
    }

    // The board receives its stage through the stored preference, not as an argument, so the
    // number must be written before InitSetting runs.
    eng::PlayerPrefs::SetInt(ConstDefine::SAVENAME_STAGE_NUM, number);
    board->InitSetting();
    // InitSetting's outcome is judged by the board's state: it must hold the requested stage and a
    // map with a width above 0.
    if (board->PlayStageName != stageName || board->MapWidth() == 0) {
        std::fprintf(stderr, "stagetool render: %s cannot be built (see the errors above)\n",
                     stageName.c_str());
        return kProblems;
    }
    ApplyAnchorMasks(*board);
    // The list is empty when the simulator was not ready, and the anchors then stay as the masks
    // left them.
    if (!kept.empty()) ShowAreasAsPlayed(*board, kept);
    AddStartMarkers(*board);
    // The goal markers grow in as they do when the game starts.
    board->InitInGameSetting();

    const int w = board->MapWidth();
    const int h = board->MapHeight();
    // The midpoint between two opposite corner tiles is the middle of the board, whatever its
    // size.
    const eng::Vector3 centre = (StageManager::PanelLocalPosition(0, 0, w, h) +
                                 StageManager::PanelLocalPosition(w - 1, h - 1, w, h)) *
                                0.5f;
    eng::GameObject* cameraObject = eng::GameObject::Create("TopCamera");
    cameraObject->transform()->SetPosition(eng::Vector3(centre.x, 80.0f, centre.z));
    // Looking straight down with north at the top of the picture.
    cameraObject->transform()->SetEulerAngles(eng::Vector3(90, 0, 0));
    auto* camera = cameraObject->AddComponent<eng::Camera>();
    camera->orthographic = true;
    // The orthographic size is half the view's height in world units. For 10 rows the view is 12
    // tiles high, so this is 6 tile sizes. The width follows from the picture's aspect ratio,
    // which was computed with the same margin.
    camera->orthographicSize =
        static_cast<float>(h + 2 * kMarginTiles) * StageManager::_MAP_PANEL_SIZE * 0.5f;
    camera->nearClipPlane = 1.0f;
    // From a height of 80 the planes take in everything between y = 79 and y = -120, so the board
    // and what stands on it are inside.
    camera->farClipPlane = 200.0f;
    camera->backgroundColor = eng::Vector4(0.16f, 0.19f, 0.24f, 1);

    // Time has to pass before the picture is saved, or the goal markers would be caught before
    // they have grown.
    engine.StepFrames(60);
    if (!engine.GetSystem<eng::RenderSystem>().SaveFramePng(out)) {
        std::fprintf(stderr, "stagetool render: could not write %s\n", out.string().c_str());
        return kProblems;
    }
    std::fprintf(stderr, "%s: %d x %d tiles -> %s (%d x %d)\n", stageName.c_str(), w, h, out.string().c_str(),
                 width, height);
    engine.Quit();
    return kOk;
}

}  // namespace stagetool
