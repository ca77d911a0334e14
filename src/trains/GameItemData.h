#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Core.h"

namespace eng {
class Collider;
}

// One coin or scratch ticket on the field. It idles in the view's animation and, when
// a train touches it, flashes and goes away; the train set does the counting.
class GameItemData : public eng::Component {
public:
    enum class eItemType { None = -1, Coin = 0, Scratch = 1 };
    enum class eItemAnimType { stay = -1, item_get = 0, rotation = 1, TopViewRot = 2 };
    enum class eItemAng { None = -1, TopView = 0, QuaterView = 1 };

    static constexpr const char* TrainTag = "Train";
    static constexpr const char* ItemTag = "Item";

    eng::Ref<eng::Animator> _myAnim;
    eItemType _ItemType = eItemType::None;
    eng::Ref<eng::Transform> _ModelRoot;
    eng::Ref<eng::Transform> _ItemParticleNode;
    bool _DestoryFlag = false;

    eItemType _GetItemType() const { return _ItemType; }

    // Plays the view's idle state; nothing without a model or for any other view.
    void ItemAngSetting(eItemAng setAngType);

    void OnTriggerEnter(eng::Collider& other) override;

    static const char* AnimName(eItemAnimType type);

private:
    eng::Routine DestoryAnimRoutine();
};
