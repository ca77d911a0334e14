#pragma once

#include <vector>

#include "engine/core/Core.h"
#include "src/trains/GameItemData.h"

// Root of a stage's item layout: lists the scratch tickets and coins of its two groups,
// decides whether the tickets show on this stage and turns every item to the view.
class FieldItemManager : public eng::Component {
public:
    static constexpr const char* AnimController = "Anim/FieldItem";

    eng::Ref<eng::Transform> _ScratchParent;
    eng::Ref<eng::Transform> _CoinParent;
    std::vector<eng::Ref<eng::Transform>> _ScratchTransList;
    std::vector<eng::Ref<eng::Transform>> _CoinTransList;

    void InitSetting();
    void Reset();
    void ItemAngSetting(GameItemData::eItemAng setAngType);

    // Turns built layouts into working ones: the manager on the root, and on every item
    // its GameItemData, model, state machine and trigger volume. Call once at boot.
    static void RegisterLayoutFactory();

private:
    void CollectItems();
    void ScratchActiveSetting();
};
