#pragma once

#include "engine/core/Core.h"
#include "src/common/EnumDefine.h"

// Four-way direction of the first finger's flick, from TouchManager's record of it.
// Persistent singleton.
class FlickControl : public eng::Component {
public:
    static eng::Ref<FlickControl> _Instance;
    static FlickControl* Instance() { return _Instance.Get(); }

    void Awake() override;
    void OnDestroy() override;

    // Compares the first finger's end and start positions: the larger of the two
    // differences decides the axis, and it must pass +/- threshold; otherwise (or
    // without a TouchManager) None.
    EnumDefine::eDirType GetFlickDirection(float threshold) const;
};
