/*
 * Chooses the stage to play, builds its board, items, background and goal markers, and answers
 * questions about tiles and train starts while it is played. InitSetting drives the build in a
 * fixed order: the map and the colour row come first, then the tiles, the start and goal lists,
 * the items and the background. The steps share m_cMapData, m_cPanels and PlayStageName, and an
 * empty m_cPanels marks a stage that could not be built. The lookups afterwards work on the
 * finished grid, which is indexed row first.
 */
#include "src/board/StageManager.h"

#include <algorithm>
#include <set>

#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/ResourceLoader.h"
#include "src/board/GeneratedStages.h"
#include "src/board/StagePackData.h"
#include "src/board/TileBuilder.h"
#include "src/common/ConstDefine.h"
#include "src/shell/DailyProgress.h"
#include "src/trains/FieldItemManager.h"

namespace {

// The manager of the item layout in play; a layout without one is reported and skipped.
FieldItemManager* ItemManagerOf(eng::GameObject* layout) {
    // No layout at all is passed over quietly here, because the functions that load one have
    // already logged the failure.
    if (!layout) return nullptr;
    FieldItemManager* manager = layout->GetComponent<FieldItemManager>();
    if (!manager) eng::Log::Error("ステージアイテムのプレハブを取得出来ませんでした。");
    return manager;
}

// A null tile matches nothing, so callers can pass a neighbour without checking it. The texts are
// found anywhere in the object's name, which makes tile names part of the track logic.
bool NameHasAny(const PanelData* tile, std::initializer_list<const char*> texts) {
    if (!tile) return false;
    const std::string& name = tile->gameObject()->name();
    for (const char* text : texts) {
        if (name.find(text) != std::string::npos) return true;
    }
    return false;
}

// Rows count southwards, so north lowers y. For example, north of (3, 4) is (3, 3). A side that is
// none of the four leaves the cell as it is.
Vector2Int Step(Vector2Int cell, AZIMUTH side) {
    switch (side) {
        case AZIMUTH::East:
            return cell + Vector2Int(1, 0);
        case AZIMUTH::West:
            return cell + Vector2Int(-1, 0);
        case AZIMUTH::North:
            return cell + Vector2Int(0, -1);
        case AZIMUTH::South:
            return cell + Vector2Int(0, 1);
        default:
            return cell;
    }
}

// A destroyed object stays in the hierarchy until the frame ends; switched off first, a
// refused or torn-down tile is seen by nothing else this frame (the draw areas collect
// the board's tiles right after it is built).
void Discard(eng::GameObject* object) {
    object->SetActive(false);
    eng::Destroy(object);
}

std::string CellText(int column, int row) {
    return "column " + std::to_string(column) + ", row " + std::to_string(row);
}

}  // namespace

// Orders both lists by train so that the same index means the same train in each. Entries found as
// trains 2, 0, 1 come out as 0, 1, 2; entries of one train keep their board order, and a type
// outside 0 to 3 is dropped. Index and train number agree only when no lower train is absent or
// doubled.
void StageManager::AttributeData::SortList() {
    auto sorted = [](const std::vector<AttributePosData>& list) {
        std::vector<AttributePosData> out;
        out.reserve(list.size());
        for (int train = 0; train < 4; ++train) {
            for (const AttributePosData& entry : list) {
                if (entry._TrainType == train) out.push_back(entry);
            }
        }
        return out;
    };
    _StartPosList = sorted(_StartPosList);
    _GoalPosList = sorted(_GoalPosList);
}

// Pads a single digit to two: 7 gives "Stage07", 12 gives "Stage12" and 123 gives "Stage123". The
// result is the key for the map, the table row, the item layout and the background, so all four
// have to use this form.
std::string StageManager::StageName(int number) {
    const std::string digits = std::to_string(number);
    return "Stage" + (number >= 0 && number < 10 ? "0" + digits : digits);
}

// On a board 6 wide, column 3 lies at x 0. Each further row lowers z by one panel size, so row 0
// is the far edge.
eng::Vector3 StageManager::PanelLocalPosition(int column, int row, int width, int height) {
    // The z offset takes half the row count, not half the board's depth.
    return eng::Vector3(
        static_cast<float>(column) * _MAP_PANEL_SIZE - static_cast<float>(width) * _MAP_PANEL_SIZE * 0.5f,
        0.0f, static_cast<float>(height) * 0.5f - static_cast<float>(row) * _MAP_PANEL_SIZE);
}

int StageManager::PlayableStage(int stored, int shipped) {
    // Past the shipped stages the game plays the one made for that number, when there is one.
    if (stored > shipped && GeneratedStages::Has(StageName(stored))) return stored;
    // With 50 shipped stages, a stored 0 plays stage 1 and a stored 60 without a made stage plays
    // 50. The max is outermost so that even a count of 0 gives stage 1.
    return std::max(1, std::min(stored, shipped));
}

int StageManager::StageToPlay(int shipped) {
    // A daily game goes first and leaves the stored number unread. Otherwise the default of 0, for
    // a player with nothing saved, becomes stage 1 in PlayableStage.
    if (DailyProgress::Playing()) return DailyProgress::StageNumber;
    return PlayableStage(eng::PlayerPrefs::GetInt(ConstDefine::SAVENAME_STAGE_NUM, 0), shipped);
}

int StageManager::GetStageMaxNum() {
    StageDataConfigManager* config = _StageDataConfigManager.Get();
    return config ? config->GetStageMaxNum() : 0;
}

void StageManager::InitSetting() {
    // Must come before AttributeDataSetting, which appends to its lists: without the reset in here
    // a second call would double the starts and goals.
    ClearBoard();

    const int maxNum = GetStageMaxNum();
    const int stageNum = StageToPlay(maxNum);
    // Number and name are set before anything loads, because PanelMaterial reads the number and
    // the item and background loaders read the name.
    PlayStageNumber = stageNum;
    PlayStageName = StageName(stageNum);

    std::string problem;
    const bool mapRead = LoadStageMap(PlayStageName, problem);

    // The row is selected before SetupPanel, since PanelMaterial takes the tile colour from it.
    // Without a config the board is still built, only with no material to give the tiles.
    if (StageDataConfigManager* config = _StageDataConfigManager.Get()) {
        config->StageColorDataSetting(PlayStageName);
    } else {
        eng::Log::Error("StageManager: no StageDataConfigManager is set; " + PlayStageName +
                        " has no colours or start directions");
    }

    if (mapRead) {
        SetupPanel();
    } else {
        eng::Log::Error("StageManager: " + PlayStageName + " cannot be played: " + problem +
                        "; the board stays empty");
        // The map is emptied together with the tile grid, so that its size does not go on
        // describing a board that has no tiles.
        m_cMapData.ResizeMapData(0, 0);
        m_cMapData.SetDrawAreaAnchors({});
        m_cPanels.clear();
    }
    // Runs for an empty board as well, so that _AttributeData is set either way.
    AttributeDataSetting();
    // A board that could not be built gets no items and no goal markers either.
    if (m_cPanels.empty()) return;

    LoadFieldItems();
    LoadBackGround();
}

void StageManager::OnDestroy() { ClearBoard(); }

// Reads straight into m_cMapData, so after a false result the caller has to empty it. The error
// text tells a map that cannot be loaded from one that is malformed.
bool StageManager::LoadStageMap(const std::string& stageName, std::string& error) {
    const std::string path = std::string(StageJsonFolder) + stageName;
    const std::optional<std::string> text = eng::ResourceLoader::LoadText(path);
    if (!text) {
        error = "its map " + path + " cannot be loaded";
        return false;
    }
    std::string reason;
    if (!m_cMapData.FromJson(*text, reason)) {
        error = "its map " + path + " is malformed: " + reason;
        return false;
    }
    return true;
}

PanelData::MaterialPtr StageManager::PanelMaterial() {
    StageDataConfigManager* config = _StageDataConfigManager.Get();
    PanelData::MaterialPtr material = config ? config->GetPanelTex() : nullptr;
    // A pack gives each tile colour word a shade of its own.
    const StagePackData::Param* pack = material ? StagePackData::Of(PlayStageNumber) : nullptr;
    if (!pack) return material;
    // A pack is looked up only when there is a material, and a material needs a config, so config
    // is not null here. The slot that holds the same pointer identifies the colour: white sits in
    // slot 2, so the pack is asked for its shade 2. With no match the plain material is kept.
    for (size_t i = 0; i < config->_PanelMatArray.size(); ++i) {
        if (config->_PanelMatArray[i] == material) return StagePackData::TileMaterial(*pack, i);
    }
    return material;
}

void StageManager::DiscardTiles() {
    // A large tile stands in several cells of the grid, and the set makes sure it is discarded
    // once.
    std::set<PanelData*> tiles;
    for (const auto& row : m_cPanels) {
        for (const auto& cell : row) {
            if (PanelData* tile = cell.Get()) tiles.insert(tile);
        }
    }
    for (PanelData* tile : tiles) Discard(tile->gameObject());
    m_cPanels.clear();
}

// Takes down what belongs to one stage. The tile templates and the goal marker template stay
// loaded for the next, and the map data and stage name are left for the caller to replace.
void StageManager::ClearBoard() {
    DiscardTiles();
    if (eng::GameObject* items = _FieldItemObj.Get()) eng::Destroy(items);
    if (eng::GameObject* background = _BackGroundObj.Get()) eng::Destroy(background);
    // Destroyed objects linger until the frame ends, so the references are dropped at once to keep
    // later calls from reaching the old ones.
    _FieldItemObj.Reset();
    _BackGroundObj.Reset();
    _GoalObjArray.clear();
    _GoalAnimtorArray.clear();
    _AttributeData.reset();
}

// Works in two passes. The first places tiles and counts how often each cell is covered; the
// second requires a count of exactly one everywhere. Problems are collected rather than acted on
// at once, and a single one takes the whole board down.
void StageManager::SetupPanel() {
    // A map value is an index into this array, so templates already set are kept and the catalogue
    // is used only when there are none.
    if (_PanelPrefabArray.empty()) _PanelPrefabArray = TileBuilder::CataloguePrefabs();
    // Tiles of an earlier call go first; a board is built as a whole or not at all.
    DiscardTiles();

    const int width = m_cMapData.MapWidth();
    const int height = m_cMapData.MapHeight();
    m_cPanels.assign(height, std::vector<eng::Ref<PanelData>>(width));
    std::vector<std::vector<int>> covered(height, std::vector<int>(width, 0));
    std::vector<std::string> problems;
    std::vector<eng::GameObject*> placed;
    const PanelData::MaterialPtr material = PanelMaterial();
    const int templateCount = static_cast<int>(_PanelPrefabArray.size());

    for (int r = 0; r < height; ++r) {
        for (int c = 0; c < width; ++c) {
            const int v = m_cMapData.MapData[r][c];
            // Not a problem by itself: the cells beneath a large tile hold no tile of their own
            // and are filled from its placing cell. If no tile reaches the cell, the second pass
            // reports it.
            if (v < 0 || v >= templateCount) {
                eng::Log::Warning("プレハブの範囲外の為除外: panelNo." + std::to_string(v));
                continue;
            }
            eng::GameObject* object = eng::Instantiate(_PanelPrefabArray[v], m_cPanelParent.Get(), false);
            if (!object) {
                problems.push_back("tile " + std::to_string(v) + " at " + CellText(c, r) +
                                   " could not be built");
                continue;
            }
            // Recorded before the checks below, so that an object which turns out not to be a
            // track tile is also removed when the board is refused.
            placed.push_back(object);
            PanelData* panel = object->GetComponent<PanelData>();
            if (!panel) {
                problems.push_back("tile " + std::to_string(v) + " (" + object->name() + ") at " +
                                   CellText(c, r) + " is not a track tile");
                continue;
            }
            // A tile spreads east and south from its placing cell. On a board 6 wide, a tile with
            // 2 cells per side at column 5 would need column 6, and 5 + 2 > 6 is reported.
            const int k = panel->GetPanelBreed().CellsPerSide();
            if (r + k > height || c + k > width) {
                problems.push_back("tile " + object->name() + " at " + CellText(c, r) +
                                   " reaches past the board");
            }
            for (int i = 0; i < k; ++i) {
                for (int j = 0; j < k; ++j) {
                    // An overhanging tile still fills the cells that exist; this check keeps its
                    // other cells from writing outside the grid.
                    if (r + i >= height || c + j >= width) continue;
                    ++covered[r + i][c + j];
                    // Each covered cell points to the same tile, so a lookup works from any part
                    // of it. Where tiles overlap the later one wins, but the count of 2 refuses
                    // the board anyway.
                    m_cPanels[r + i][c + j] = panel;
                }
            }
            eng::Transform* t = object->transform();
            t->SetParent(m_cPanelParent.Get(), false);
            t->SetLocalPosition(PanelLocalPosition(c, r, width, height));
            t->SetLocalEulerAngles(eng::Vector3(0, 0, 0));
            t->SetLocalScale(eng::Vector3(1, 1, 1));
            // Column first, and for a large tile the placing cell. GetNextData measures its
            // offsets from here.
            panel->PanelPos = Vector2Int(c, r);
            panel->InitSetting(material);
        }
    }
    for (int r = 0; r < height; ++r) {
        for (int c = 0; c < width; ++c) {
            if (covered[r][c] == 0) problems.push_back("no tile covers " + CellText(c, r));
            if (covered[r][c] > 1) {
                problems.push_back(CellText(c, r) + " is covered by " + std::to_string(covered[r][c]) +
                                   " tiles");
            }
        }
    }
    if (problems.empty()) return;

    std::string text = "StageManager: " + PlayStageName + " cannot be played: " + problems.front();
    // Only the first problem is spelled out: with three, the text ends in "(and 2 more problems)".
    if (problems.size() > 1) text += " (and " + std::to_string(problems.size() - 1) + " more problems)";
    eng::Log::Error(text + "; the board stays empty");
    for (eng::GameObject* object : placed) Discard(object);
    m_cPanels.clear();
    // An emptied map leaves InitSetting with no board to go on with, the same state as after a map
    // that could not be read.
    m_cMapData.ResizeMapData(0, 0);
    m_cMapData.SetDrawAreaAnchors({});
}

// Splits the attribute grid into starts and goals, then sorts them by train. It adds to lists that
// may already exist, so it relies on ClearBoard having run.
void StageManager::AttributeDataSetting() {
    if (!_AttributeData) _AttributeData.emplace();
    const auto& grid = m_cMapData.AttributeData;
    for (int r = 0; r < static_cast<int>(grid.size()); ++r) {
        for (int c = 0; c < static_cast<int>(grid[r].size()); ++c) {
            const int v = grid[r][c];
            if (v >= static_cast<int>(eAttributeType::Start_01) &&
                v <= static_cast<int>(eAttributeType::Start_04)) {
                // Stored as (row, column), the reverse of PanelPos, so x is the row here. Swap the
                // two before calling GetData, which takes the column first. The 1 taken off, like
                // the 5 for goals, must match the value of the first enum entry, or SortList files
                // the entry under another train or drops it.
                _AttributeData->_StartPosList.push_back(AttributePosData{v - 1, Vector2Int(r, c)});
            } else if (v >= static_cast<int>(eAttributeType::Goal_01) &&
                       v <= static_cast<int>(eAttributeType::Goal_04)) {
                _AttributeData->_GoalPosList.push_back(AttributePosData{v - 5, Vector2Int(r, c)});
            }
        }
    }
    _AttributeData->SortList();
}

// The layout is found by stage name. A stage without one is reported and goes on without items.
void StageManager::LoadFieldItems() {
    const std::optional<eng::Prefab> prefab = eng::Resources::LoadPrefab(_FieldItemFolder + PlayStageName);
    eng::GameObject* object = prefab ? eng::Instantiate(*prefab, _FieldItemParent.Get()) : nullptr;
    if (!object) {
        eng::Log::Error("ステージアイテムのプレハブを取得出来ませんでした。");
        return;
    }
    _FieldItemObj = object;
    if (FieldItemManager* items = ItemManagerOf(object)) {
        // The layout is set up before it is turned. It starts in QuaterView, InitInGameSetting
        // switches it to TopView, and RunPhase switches it back.
        items->InitSetting();
        items->ItemAngSetting(GameItemData::eItemAng::QuaterView);
    }
}

void StageManager::LoadBackGround() {
    const std::optional<eng::Prefab> prefab = eng::Resources::LoadPrefab(_BackGroundFolder + PlayStageName);
    eng::GameObject* object = prefab ? eng::Instantiate(*prefab, _BackGroundParent.Get()) : nullptr;
    if (!object) {
        eng::Log::Error("ステージ背景のプレハブを取得出来ませんでした。");
        return;
    }
    _BackGroundObj = object;
    _GoalObjArray.clear();
    // Only direct children are looked at, so a goal nested deeper in the background gets no
    // marker. The markers need this list, and the animation call needs the markers, so the order
    // of the steps below matters.
    for (eng::Transform* child : object->transform()->children()) {
        if (child->gameObject()->name().find("goal_00") != std::string::npos) {
            _GoalObjArray.push_back(child->gameObject());
        }
    }
    GoalUISetting();
    // The markers wait in this state until InitInGameSetting or ResetInit plays In_Object.
    GoalAnimPlay(eGoalAnimType::ScaleZeroWait_Object);
}

void StageManager::GoalUISetting() {
    _GoalAnimtorArray.clear();
    if (_GoalObjArray.empty()) return;
    // Loaded once and kept for later stages; after a failed load the next stage tries again.
    if (!_GoalUIPrefab) _GoalUIPrefab = eng::Resources::LoadPrefab(GoalMarkerPath);
    if (!_GoalUIPrefab) {
        eng::Log::Error("StageManager: no goal marker template; " + PlayStageName + " shows no goal markers");
        return;
    }
    for (const auto& goal : _GoalObjArray) {
        eng::GameObject* goalObject = goal.Get();
        if (!goalObject) continue;
        // The marker hangs under this child, which is also what ShowHideGoalUISetting switches on
        // and off.
        eng::Transform* root = goalObject->transform()->Find("GoalUIRoot");
        if (!root) {
            eng::Log::Error("StageManager: " + goalObject->name() + " has no GoalUIRoot");
            continue;
        }
        eng::GameObject* marker = eng::Instantiate(*_GoalUIPrefab, root, false);
        if (!marker) continue;
        marker->transform()->SetLocalPosition(eng::Vector3(0, 0, 0));
        marker->transform()->SetRotation(eng::Quat(1, 0, 0, 1));
        ColourGoalMarker(*goalObject, *marker);
        eng::Animator* animator = marker->GetComponent<eng::Animator>();
        if (!animator)
            eng::Log::Error("StageManager: the goal marker of " + goalObject->name() + " has no Animator");
        // Goals skipped above add no entry, so this list need not line up with _GoalObjArray. A
        // marker without an animator adds an empty entry, which GoalAnimPlay passes over.
        _GoalAnimtorArray.push_back(animator);
    }
}

void StageManager::ColourGoalMarker(const eng::GameObject& goal, eng::GameObject& marker) {
    // "goal_002" is train 2's goal.
    const std::string& name = goal.name();
    // The last character decides: '2' - '1' gives slot 1. A final '0' gives -1 and a letter lands
    // far past the array; both are turned away below, which leaves the marker with its own
    // material.
    const int train = name.empty() ? 0 : name.back() - '1';
    const auto materials = GetTrainMatData();
    if (!materials || train < 0 || train >= static_cast<int>(materials->size()) || !(*materials)[train])
        return;
    // A little lighter than the train, so that even blue and red stand clear of the dark band.
    const eng::Vector4 base = (*materials)[train]->color;
    // Each channel is squeezed into the range 0.2 to 1: 0 becomes 0.2, 0.5 becomes 0.6 and 1 stays
    // 1. Alpha is fixed at 1, whatever the train's material has.
    const eng::Vector4 colour(base.r * 0.8f + 0.2f, base.g * 0.8f + 0.2f, base.b * 0.8f + 0.2f, 1.0f);
    // A material of its own carries the lighter colour, so the train's material keeps its colour.
    const auto material = eng::Material::Create("GoalMarker_" + std::to_string(train + 1), colour, true);
    eng::Transform* frame = marker.transform()->Find("Marker");
    if (!frame) return;
    for (eng::Transform* side : frame->children()) {
        if (auto* renderer = side->gameObject()->GetComponent<eng::MeshRenderer>())
            renderer->SetSharedMaterial(material);
    }
}

// The strings are state names in the marker's animator and have to match it exactly. A type
// without a case plays nothing.
void StageManager::GoalAnimPlay(eGoalAnimType type) {
    const char* state = nullptr;
    switch (type) {
        case eGoalAnimType::wait:
            state = "wait";
            break;
        case eGoalAnimType::In_Object:
            state = "In_Object";
            break;
        case eGoalAnimType::Out_Object:
            state = "Out_Object";
            break;
        case eGoalAnimType::ScaleZeroWait_Object:
            state = "ScaleZeroWait_Object";
            break;
        default:
            return;
    }
    for (const auto& animator : _GoalAnimtorArray) {
        if (eng::Animator* a = animator.Get()) a->Play(state);
    }
}

// Works on the root rather than the marker, so it needs no list of markers and skips goals that
// have no root.
void StageManager::ShowHideGoalUISetting(bool show) {
    for (const auto& goal : _GoalObjArray) {
        eng::GameObject* goalObject = goal.Get();
        if (!goalObject) continue;
        if (eng::Transform* root = goalObject->transform()->Find("GoalUIRoot"))
            root->gameObject()->SetActive(show);
    }
}

void StageManager::InitInGameSetting() {
    if (FieldItemManager* items = ItemManagerOf(_FieldItemObj.Get())) {
        items->ItemAngSetting(GameItemData::eItemAng::TopView);
    }
    GoalAnimPlay(eGoalAnimType::In_Object);
}

void StageManager::RunPhase() {
    if (FieldItemManager* items = ItemManagerOf(_FieldItemObj.Get())) {
        items->ItemAngSetting(GameItemData::eItemAng::QuaterView);
    }
}

// Swaps the item layout for a fresh copy while tiles, background and goal markers stay. The old
// reference is dropped before loading, so a failed load leaves the stage with no items instead of
// the old ones. The new layout gets Reset here, not the InitSetting and angle calls of
// LoadFieldItems.
void StageManager::Reset() {
    if (eng::GameObject* items = _FieldItemObj.Get()) eng::Destroy(items);
    _FieldItemObj.Reset();
    const std::optional<eng::Prefab> prefab = eng::Resources::LoadPrefab(_FieldItemFolder + PlayStageName);
    eng::GameObject* object = prefab ? eng::Instantiate(*prefab, _FieldItemParent.Get()) : nullptr;
    if (!object) {
        eng::Log::Error("ステージアイテムのプレハブを取得出来ませんでした。");
        return;
    }
    _FieldItemObj = object;
    if (FieldItemManager* items = ItemManagerOf(object)) items->Reset();
}

void StageManager::ResetInit() { GoalAnimPlay(eGoalAnimType::In_Object); }

// x is the column and y the row, while the grid is indexed the other way round. Asking for a cell
// off the board is logged as an error; GetNextData makes its own check because a train may reach
// the edge.
PanelData* StageManager::GetData(int x, int y) const {
    if (!IsOnBoard(x, y)) {
        eng::Log::Error("StageManager.GetData: " + CellText(x, y) + " is off the " +
                        std::to_string(MapWidth()) + " x " + std::to_string(MapHeight()) + " board");
        return nullptr;
    }
    return m_cPanels[y][x].Get();
}

uint8_t StageManager::GetCurrentStageTrainNum() const {
    const size_t starts = _AttributeData ? _AttributeData->_StartPosList.size() : 0;
    const size_t goals = _AttributeData ? _AttributeData->_GoalPosList.size() : 0;
    // The count is valid only when starts and goals pair up. With 3 starts and 2 goals the result
    // is 0, the same as for a stage without trains, and only the log tells them apart.
    if (starts == goals) return static_cast<uint8_t>(starts);
    eng::Log::Error("開始座標数と終了座標数が同じではありません。");
    eng::Log::Error("_StartPosList.Count == _GoalPosList.Count\n" + std::to_string(starts) +
                    "==" + std::to_string(goals));
    return 0;
}

// The index counts in the sorted list, and the result is (row, column), the order GetStartPanelDir
// takes its arguments in. (-1, -1) is the answer for an index that has no start.
Vector2Int StageManager::GetTrainStartPos(int index) const {
    if (_AttributeData && index >= 0 && index < static_cast<int>(_AttributeData->_StartPosList.size())) {
        return _AttributeData->_StartPosList[index].vPos;
    }
    eng::Log::Error("StageManager.GetTrainStartPos: no start " + std::to_string(index));
    return Vector2Int(-1, -1);
}

Vector2Int StageManager::GetTrainGoalPos(int index) const {
    if (_AttributeData && index >= 0 && index < static_cast<int>(_AttributeData->_GoalPosList.size())) {
        return _AttributeData->_GoalPosList[index].vPos;
    }
    eng::Log::Error("StageManager.GetTrainGoalPos: no goal " + std::to_string(index));
    return Vector2Int(-1, -1);
}

// One missing or unfinished tile is enough for false. An empty board has no cell to fail on and
// gives true.
bool StageManager::IsAllPanelInitSettingEnd() const {
    for (const auto& row : m_cPanels) {
        for (const auto& cell : row) {
            const PanelData* tile = cell.Get();
            if (!tile || !tile->InitEndFlg()) return false;
        }
    }
    return true;
}

std::optional<std::array<PanelData::MaterialPtr, StageDataConfigManager::TrainSlots>>
StageManager::GetTrainMatData() {
    StageDataConfigManager* config = _StageDataConfigManager.Get();
    return config ? config->GetTrainTex() : std::nullopt;
}

std::optional<std::array<std::string, StageDataConfigManager::TrainSlots>> StageManager::GetTrainDirData() {
    StageDataConfigManager* config = _StageDataConfigManager.Get();
    return config ? config->GetTrainDir() : std::nullopt;
}

// Finds the tile a train enters when it leaves current at the given position. The side it leaves
// by comes from the tile, the cell it leaves from is worked out from PanelPos, and one step across
// that side gives the neighbour. Null means the step led off the board or there was no current
// tile.
PanelData* StageManager::GetNextData(const eng::Vector3& position, PanelData* current) const {
    if (!current) return nullptr;
    const AZIMUTH side = current->GetConnectAzimuth(position);
    Vector2Int cell = current->PanelPos;
    if (side == AZIMUTH::None) {
        cell = Vector2Int(0, 0);
    } else {
        if (current->IsDrawArea) {
            // A draw area has no fixed exits, so its offset is asked for by position.
            cell += current->GetEndAnchorOffSet(position);
        } else if (current->GetPanelBreed().CellsPerSide() > 1) {
            // A large tile lists the cell a car leaves it from on each side it has track.
            for (const BigPanelData& exit : current->GetPanelMoveOffSet()) {
                if (exit._ApproachAzi == side) {
                    cell += exit._OffsetNum;
                    break;
                }
            }
        }
        cell = Step(cell, side);
    }
    if (!IsOnBoard(cell.x, cell.y)) return nullptr;
    PanelData* next = m_cPanels[cell.y][cell.x].Get();
    // The warning is for the log alone; the tile is returned all the same.
    if (side != AZIMUTH::None && !current->IsDrawArea && NameHasAny(next, {"Panel_Brank"})) {
        eng::Log::Warning("Panel_Brank");
    }
    return next;
}

// Takes the row first, as the start list stores it. The stage table's direction word decides; if
// it is not one of the four known words, the tile's name and its neighbours do. Empty means there
// is no tile, or no neighbour that fits.
std::optional<PanelData::Points> StageManager::GetStartPanelDir(int row, int column, int trainIndex) {
    std::string word;
    // With no config, no selected row or an index past the four slots, the word stays empty and
    // the neighbours are tried.
    if (const auto words = GetTrainDirData();
        words && trainIndex >= 0 && trainIndex < static_cast<int>(words->size()))
        word = (*words)[trainIndex];
    PanelData* tile = IsOnBoard(column, row) ? m_cPanels[row][column].Get() : nullptr;
    if (!tile) {
        eng::Log::Error("StageManager.GetStartPanelDir: no tile at the start " + CellText(column, row));
        return std::nullopt;
    }
    // Up and left lead to the End anchors, down and right to the Start anchors. The fallback below
    // keeps the same pairing.
    if (word == "上" || word == "左") return tile->GetAnchors(PanelData::VECT::End);
    if (word == "下" || word == "右") return tile->GetAnchors(PanelData::VECT::Start);

    eng::Log::Error("ゲーム開始時の列車方向を取得出来ません。");
    eng::Log::Error("strTrainDir[" + std::to_string(trainIndex) + "]: " + word);
    auto at = [this](int x, int y) { return IsOnBoard(x, y) ? m_cPanels[y][x].Get() : nullptr; };
    if (NameHasAny(tile, {"TB"})) {
        // The tile above is tried first, so a start with fitting track on both sides takes the End
        // anchors. The accepted names differ by side: RB and LB count above, RT and LT below.
        if (row - 1 >= 0 && NameHasAny(at(column, row - 1), {"TB", "RB", "LB", "Cross", "Draw"})) {
            return tile->GetAnchors(PanelData::VECT::End);
        }
        if (row + 1 < MapHeight() && NameHasAny(at(column, row + 1), {"TB", "RT", "LT", "Cross", "Draw"})) {
            return tile->GetAnchors(PanelData::VECT::Start);
        }
        return std::nullopt;
    }
    if (NameHasAny(tile, {"LR"})) {
        // Here the right-hand neighbour goes first, so with track on both sides the Start anchors
        // win.
        if (column + 1 < MapWidth() && NameHasAny(at(column + 1, row), {"LR", "LT", "LB", "Cross", "Draw"})) {
            return tile->GetAnchors(PanelData::VECT::Start);
        }
        if (column - 1 >= 0 && NameHasAny(at(column - 1, row), {"LR", "RT", "RB", "Cross", "Draw"})) {
            return tile->GetAnchors(PanelData::VECT::End);
        }
    }
    return std::nullopt;
}
