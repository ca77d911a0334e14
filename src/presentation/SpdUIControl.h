#pragma once

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Core.h"

// The speed indicator: one object per speed type, swapped behind a hide and show
// animation. Only one swap runs at a time; a request that arrives during a swap is
// taken up by the next call once the swap is over.
class SpdUIControl : public eng::Component {
public:
    enum class eSpdType { None = -1, Spd_0 = 0, Spd_1 = 1, Spd_2 = 2, Spd_3 = 3, Max_SpdType = 4 };
    enum class eSpdAnimType { None = -1, ScaleZeroWait = 0, ShowScaleUp = 1, HideScaleDown = 2 };

    struct SpdUIData {
        eSpdType _SpdType = eSpdType::None;
        eng::Ref<eng::GameObject> _SpdUIObj;

        eSpdType GetSpdType() const { return _SpdType; }
        eng::GameObject* GetSpdUIObj() const { return _SpdUIObj.Get(); }
    };

    static const char* AnimName(eSpdAnimType anim);

    eng::Ref<eng::Animator> _SpdAnim;
    std::vector<SpdUIData> _SpdUIDataArray;
    eSpdType _CurrentSpdType = eSpdType::None;
    bool _IsSwitchSpdUI = false;
    bool _IsHideFlg = false;

    void Start() override;

    void InitSetting();
    void GameStart();
    // Starts a swap unless one runs or the type is already shown.
    void UpdateSpdUI(eSpdType setSpd);
    // Shows the object of the type at once, without animation.
    void SwitchSpdUI(eSpdType setSpd);
    // HideScaleDown also marks the indicator hidden for the rest of the stage.
    void PlayAnim(eSpdAnimType anim);
    void Reset();

private:
    eng::Routine SwitchAnimRoutine(eSpdType setSpd);
};
