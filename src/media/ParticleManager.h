#pragma once

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Core.h"
#include "engine/core/Prefab.h"

namespace eng {
class Camera;
}

class ParticleBase;

// Every particle effect of the game comes from fixed pools that this persistent
// manager builds on its first frame; starting one takes a free instance, places it
// and activates it. Nothing is created or destroyed while the game runs.
class ParticleManager : public eng::Component {
public:
    enum class ePARTICLE_TYPE : int {
        KAMIHUBUKI = 0,
        RADIATION_FLASH_BIG = 1,
        RADIATION_FLASH_SMALL = 2,
        FLASH_BIG = 3,
        FLASH_SMALL = 4,
        FLASH_03 = 5,
        COUNTDOWN = 6,
        BINGO1 = 7,
        BINGO5 = 8,
        SKIN_STAGE_GET = 9,
        COIN_GET = 10,
        COIN_GET_SCRATCH = 11,
        ON_BUTTON = 12,
        BINGO_PANEL_OPEN = 13,
        REACH_BINGO = 14,
        CUP_IN = 15,
        KAMIHUBUKI_BACK = 16,
        EXP_GET = 17,
        KOUBOU_BIG = 18,
        KOUBOU_SMALL = 19,
        DUST_BUIL = 20,
        DUST_MAN = 21,
        COIN_GET_INGAME = 22,
        FLASH_04 = 23,
        eff_light = 24,
        eff_shiny = 25,
        eff_smoke = 26,
        eff_cmn_spark_01 = 27,
        NONE = -1,
    };
    static constexpr int ePARTICLE_TYPECount = 28;

    // "KAMIHUBUKI", "eff_light", ...; "NONE" for NONE, the number for anything else.
    static std::string ParticleTypeName(ePARTICLE_TYPE type);
    // NONE when no type has that name.
    static ePARTICLE_TYPE ParticleTypeFromName(std::string_view name);

    // One entry of the pool list: the effect template (its root carries a ParticleBase)
    // and how many instances to build.
    struct ParticleListBase {
        eng::Prefab _Particle;
        int _CreateVal = 0;
    };

    // Distance in front of the camera at which effects for screen positions are placed.
    static constexpr float cSCREEN_POZITION_Z = 1.0f;

    static eng::Ref<ParticleManager> Instance_;
    static ParticleManager* Instance() { return Instance_.Get(); }

    // Set before the first frame; the first entry of a type decides its pool.
    std::vector<ParticleListBase> _SetParticleList;

    void Awake() override;
    void Start() override;
    void Update() override;

    // Starts a free instance of the type under the parent (none: the manager), at the
    // world position or else at its template position, on the named layer (empty:
    // the layer stays) with the given drawing order. Its pool index, or -1 when none
    // is free (also before the pools exist).
    int CreateParticle(ePARTICLE_TYPE ParticleType, eng::Transform* Parent = nullptr,
                       std::optional<eng::Vector3> SetWorldPosition = std::nullopt, int OrderInLayer = 300,
                       std::string_view SettingLayer = "Particle2D");
    // Starts an effect cSCREEN_POZITION_Z in front of the camera, at the screen point where
    // the camera sees SetScreenPosition, on "Particle2D". Parent and SettingLayer are
    // accepted and not used.
    int CreateParticleForUIPosition(ePARTICLE_TYPE ParticleType, const eng::Vector3& SetScreenPosition,
                                    const eng::Camera* camera, int OrderInLayer = 300,
                                    eng::Transform* Parent = nullptr,
                                    std::string_view SettingLayer = "Default");
    // The instance, or null when the type has no pool or the index is out of range.
    ParticleBase* GetParticle(ePARTICLE_TYPE ParticleType, int ListNum) const;
    // Stops that instance at once and returns it to its pool.
    void NotActiveParticle(ePARTICLE_TYPE ParticleType, int ListNum);
    // Stops every instance and frees every index.
    void ParticleReset();

    const std::map<ePARTICLE_TYPE, std::deque<int>>& getCreatePossibleList_() const {
        return CreatePossibleList_;
    }
    const std::map<ePARTICLE_TYPE, std::vector<eng::Ref<ParticleBase>>>& getCreateParticleList_() const {
        return CreateParticleList_;
    }
    bool getInitFlag_() const { return InitFlag_; }

private:
    friend class ParticleBase;

    void BuildPools();
    ParticleBase* BuildInstance(const eng::Prefab& prefab, int listNum);
    // Appends the index unless it is free already, so a second stop cannot hand one
    // instance out twice. False when the type has no free list.
    bool ReturnListNum(ePARTICLE_TYPE type, int listNum);
    // An instance in use went down with a scene object it was attached to.
    void OnParticleLost(ePARTICLE_TYPE type, int listNum);
    void RebuildLost();

    std::map<ePARTICLE_TYPE, std::vector<eng::Ref<ParticleBase>>> CreateParticleList_;
    std::map<ePARTICLE_TYPE, std::deque<int>> CreatePossibleList_;
    bool InitFlag_ = false;

    std::map<ePARTICLE_TYPE, eng::Prefab> templates_;
    std::vector<std::pair<ePARTICLE_TYPE, int>> lost_;
};
