#pragma once

#include <string>
#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "src/common/Vector2Int.h"
#include "src/drawing/AnchorCollision.h"

// One anchor on the edge of a draw area: the point lines snap to, its visible mark and
// touch range, its pulsing and arrow animations, and the sensor that hides it when it
// faces a dead end.
class AnchorData : public eng::Component {
public:
    enum class eAnimType { wait = 0, conspicuous = 1, loop = 2, draw = 3 };
    enum class eAnchorArrowAnimType { None = 0, Wait = 1, FadeIn = 2, FadeOut = 3, HideWait = 4 };

    static constexpr const char* ConneCollisionTag = "ConneCollision";
    static constexpr float AnchorRangeCorre = 0.8f;
    // Cyan, far from the gold of the coins on the track, and from the pad's navy.
    static inline const eng::Vector4 FreeColor{0.22f, 0.86f, 1.0f, 1.0f};
    static inline const eng::Vector4 TakenColor{0.62f, 0.64f, 0.70f, 1.0f};
    static inline const eng::Vector4 RangeColor{0.62f, 0.94f, 1.0f, 1.0f};

    eng::Ref<eng::Animator> _myAnim;
    eng::Ref<eng::Animator> _ArrowAnim;
    Vector2Int _OffSet{0, 0};
    eng::Ref<eng::Transform> _cAnchor;
    eng::Ref<eng::Transform> _cAnchorRange;
    bool _HideFlg = false;
    eng::Ref<AnchorCollision> _AnchorCollison;

    eng::Animator* GetAnimator() const { return _myAnim.Get(); }

    // Names the mark and range nodes after the anchor and hooks up the sensor.
    void Start() override;

    void PlayAnim(eAnimType type);
    void AnchorArrowPlayAnim(eAnchorArrowAnimType type);
    // Plays `set` only while the arrow's current clip is named `check`.
    void AnchorArrowPlayAnim(eAnchorArrowAnimType check, eAnchorArrowAnimType set);
    // Fades the arrow out unless it is fading out or hidden already.
    void AnchorArrowFadeOutFunc();
    // Marks the anchor hidden when the collider is a dead-end blocker.
    void ConnectColCheck(eng::Collider& other);

    const std::string& Name() const;
    // Where lines start and end: the mark's world position (the anchor's own without one).
    eng::Vector3 Position() const;
    // 0.8 x the world width of the range mark when shown, else of the mark when shown,
    // else 0.
    float TouchRadius() const;
    bool IsRangeShown() const;
    void SetRangeShown(bool shown);
    // An anchor that a line already uses rests grey and flat; the ones still waiting for
    // a line stay bright, so an area with several lines shows what is left to connect.
    void ShowTaken(bool taken);
    bool IsShownTaken() const { return shownTaken_; }

    static std::string_view AnimName(eAnimType type);
    static std::string_view ArrowAnimName(eAnchorArrowAnimType type);

private:
    bool shownTaken_ = false;
};
