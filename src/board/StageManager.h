#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "src/board/DrawAreaAnchor.h"
#include "src/board/MapDataToJson.h"
#include "src/board/PanelData.h"
#include "src/board/StageDataConfigManager.h"
#include "src/common/Vector2Int.h"

// The board of the stage in play: builds it from the stage map and answers questions
// about tiles, starts and goals, and which tile follows when a car leaves one.
class StageManager : public eng::Component {
public:
    enum class eAttributeType {
        None = -1,
        NotAttribute = 0,
        Start_01 = 1,
        Start_02 = 2,
        Start_03 = 3,
        Start_04 = 4,
        Goal_01 = 5,
        Goal_02 = 6,
        Goal_03 = 7,
        Goal_04 = 8,
        MaxAttribute = 9
    };
    enum class eGoalAnimType { None = -1, wait = 0, In_Object = 1, Out_Object = 2, ScaleZeroWait_Object = 3 };

    // A start or goal: the train it belongs to and its cell as (row, column).
    class AttributePosData {
    public:
        int _TrainType = -1;
        Vector2Int vPos{0, 0};
    };
    class AttributeData {
    public:
        std::vector<AttributePosData> _StartPosList;
        std::vector<AttributePosData> _GoalPosList;
        // Orders both lists by train, keeping the scan order within a train.
        void SortList();
    };

    static constexpr float _MAP_PANEL_SIZE = 10.0f;
    static constexpr const char* StageJsonFolder = "StageJson/";
    static constexpr const char* GoalMarkerPath = "Prefabs/MainGame/GoalMarker";

    std::string _FieldItemFolder = "Prefabs/MainGame/FieldItemData/";
    std::string _BackGroundFolder = "Prefabs/MainGame/BackGround/";
    eng::Ref<eng::Transform> m_cPanelParent;
    eng::Ref<eng::Transform> _FieldItemParent;
    eng::Ref<eng::Transform> _BackGroundParent;
    eng::Ref<StageDataConfigManager> _StageDataConfigManager;
    // Tile templates in "MapData" order; the tile catalogue's when the scene sets none.
    std::vector<eng::Prefab> _PanelPrefabArray;
    // Marker put on every goal; the registered goal marker when the scene sets none.
    std::optional<eng::Prefab> _GoalUIPrefab;

    std::vector<std::vector<eng::Ref<PanelData>>> m_cPanels;
    MapDataToJson m_cMapData;
    std::optional<AttributeData> _AttributeData;
    eng::Ref<eng::GameObject> _FieldItemObj;
    eng::Ref<eng::GameObject> _BackGroundObj;
    std::string PlayStageName;
    int PlayStageNumber = 0;  // the number PlayStageName is made from
    std::vector<eng::Ref<eng::GameObject>> _GoalObjArray;
    // The goal markers' state machines, one per goal object that has a "GoalUIRoot".
    std::vector<eng::Ref<eng::Animator>> _GoalAnimtorArray;

    void InitSetting();
    // The board goes with its manager: tiles, field items and background alike, wherever
    // their parents are.
    void OnDestroy() override;
    int GetStageMaxNum();
    void SetupPanel();
    void AttributeDataSetting();
    void GoalUISetting();
    // The goal's frame takes the colour of the train whose goal it is.
    void ColourGoalMarker(const eng::GameObject& goal, eng::GameObject& marker);
    void GoalAnimPlay(eGoalAnimType type);
    void ShowHideGoalUISetting(bool show);
    void InitInGameSetting();
    void RunPhase();
    void Reset();
    void ResetInit();

    // The tile at column x, row y; null (logged) off the board or on an empty cell.
    PanelData* GetData(int x, int y) const;
    uint8_t GetCurrentStageTrainNum() const;
    // (row, column) of a train's start or goal; (-1, -1), logged, for a bad index.
    Vector2Int GetTrainStartPos(int index) const;
    Vector2Int GetTrainGoalPos(int index) const;
    const std::vector<DrawAreaAnchor>& GetDrawAreaAnchorsArray() const {
        return m_cMapData.DrawAreaAnchors();
    }
    bool IsAllPanelInitSettingEnd() const;
    std::optional<std::array<PanelData::MaterialPtr, StageDataConfigManager::TrainSlots>> GetTrainMatData();
    std::optional<std::array<std::string, StageDataConfigManager::TrainSlots>> GetTrainDirData();

    // The tile a car reaches when it leaves `current` at position; none off the board.
    PanelData* GetNextData(const eng::Vector3& position, PanelData* current) const;
    // The start tile's track in the train's starting direction; start given as (row, column).
    std::optional<PanelData::Points> GetStartPanelDir(int row, int column, int trainIndex);

    int MapWidth() const { return m_cPanels.empty() ? 0 : static_cast<int>(m_cPanels.front().size()); }
    int MapHeight() const { return static_cast<int>(m_cPanels.size()); }
    bool IsOnBoard(int x, int y) const { return y >= 0 && y < MapHeight() && x >= 0 && x < MapWidth(); }

    // "Stage" and the number with at least two digits: 7 -> Stage07, 123 -> Stage123.
    static std::string StageName(int number);
    // The stage a stored "STAGE_NUM" plays: 1 ... `shipped`, or past it when a stage was
    // made on the device for that number.
    static int PlayableStage(int stored, int shipped);
    // The stage the board builds: the daily's while it is played, else the stored one.
    static int StageToPlay(int shipped);
    // Local position of the tile placed at (column, row) on a width x height board.
    static eng::Vector3 PanelLocalPosition(int column, int row, int width, int height);

private:
    void ClearBoard();
    // Takes every tile of m_cPanels off the board at once (destroyed when the frame ends).
    void DiscardTiles();
    bool LoadStageMap(const std::string& stageName, std::string& error);
    void LoadFieldItems();
    void LoadBackGround();
    PanelData::MaterialPtr PanelMaterial();
};
