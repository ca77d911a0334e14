#pragma once

#include <vector>

#include "engine/core/Core.h"
#include "engine/render/ParticleSystem.h"
#include "src/media/ParticleManager.h"

// The root component of every effect template: its particle systems, whether it
// loops, and how long a one-shot effect stays before it returns to its pool.
// Activating the object starts it.
class ParticleBase : public eng::Component {
public:
    // Template data.
    ParticleManager::ePARTICLE_TYPE _ParticleType = ParticleManager::ePARTICLE_TYPE::NONE;
    // The first system's drawing order is the effect's default order.
    std::vector<eng::Ref<eng::ParticleSystem>> _ParticleSystemList;
    bool _LoopFlag = false;
    // Seconds a one-shot effect stays; Init raises it to the longest system duration.
    float EndTime_ = 0.0f;

    ParticleManager::ePARTICLE_TYPE getParticleType_() const { return _ParticleType; }
    int isListNum_() const { return ListNum_; }
    void isListNum_(int listNum) { ListNum_ = listNum; }
    void setParticleManager_(ParticleManager* manager) { ParticleManager_ = manager; }
    float getEndTime_() const { return EndTime_; }
    eng::Vector3 getDefaultPosition_() const { return DefaultPosition_; }
    int getDefaultOrderInLayer_() const { return DefaultOrderInLayer_; }
    float getTimeCount_() const { return TimeCount_; }
    bool getCheckTimeFlag_() const { return CheckTimeFlag_; }

    // Once, when the pool builds the instance.
    void Init();
    // Deactivates the effect and hands it back to its pool.
    void ParticleNotActive();
    // Ends a looping effect gently: emission stops and the effect returns to its pool
    // once its last particles are gone. Only while it is active.
    void EndParticleCreate();
    void SetSortingOrder(int OrderInLayer);
    void SettingLayer(int Layer);
    eng::Routine CheckCreateEndParticle();

    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    // Sizes (and the speeds and gravity of world-space systems) were authored for a
    // unit scale; the pool may place an effect under a scaled node such as a canvas.
    void ApplyHierarchyScale();

    int ListNum_ = -1;
    eng::Ref<ParticleManager> ParticleManager_;
    float TimeCount_ = 0.0f;
    bool CheckTimeFlag_ = false;
    eng::Vector3 DefaultPosition_{0, 0, 0};
    int DefaultOrderInLayer_ = 0;

    struct AuthoredScale {
        eng::ParticleSystem::MinMax startSize;
        eng::ParticleSystem::MinMax startSpeed;
        float gravityModifier = 0.0f;
    };
    std::vector<AuthoredScale> authored_;
};
