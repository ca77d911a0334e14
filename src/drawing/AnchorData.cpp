/*
 * Keeps an anchor's visuals, touch size and hide flag in step with the nodes and animators its
 * Refs point at. Start must run before the sensor can report: it installs the callback that
 * carries each overlap from AnchorCollision to ConnectColCheck, which may set _HideFlg. The other
 * methods look up their target when called and mostly do nothing when it is absent.
 */
#include "src/drawing/AnchorData.h"

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"

namespace {

// World width of the sprite on a shown node; 0 when the node is hidden or has none.
float ShownSpriteWidth(const eng::Transform* node) {
    if (!node || !node->gameObject()->activeInHierarchy()) return 0.0f;
    const auto* sprite = node->gameObject()->GetComponent<eng::SpriteRenderer>();
    if (!sprite || !sprite->enabled()) return 0.0f;
    return sprite->bounds().size().x;
}

// Looks at the clips on layer 0 only. A null animator gives false, so a true result also tells the
// caller that the pointer can be used.
bool ClipIs(const eng::Animator* animator, std::string_view name) {
    if (!animator) return false;
    for (const eng::AnimatorClipInfo& clip : animator->GetCurrentAnimatorClipInfo(0)) {
        if (clip.clipName == name) return true;
    }
    return false;
}

}  // namespace

std::string_view AnchorData::AnimName(eAnimType type) {
    switch (type) {
        case eAnimType::wait:
            return "wait";
        case eAnimType::conspicuous:
            return "conspicuous";
        case eAnimType::loop:
            return "loop";
        case eAnimType::draw:
            return "draw";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "wait";
}

std::string_view AnchorData::ArrowAnimName(eAnchorArrowAnimType type) {
    switch (type) {
        case eAnchorArrowAnimType::None:
            return "None";
        case eAnchorArrowAnimType::Wait:
            return "Wait";
        case eAnchorArrowAnimType::FadeIn:
            return "FadeIn";
        case eAnchorArrowAnimType::FadeOut:
            return "FadeOut";
        case eAnchorArrowAnimType::HideWait:
            return "HideWait";
    }
    return "None";
}

void AnchorData::Start() {
    if (eng::Transform* mark = _cAnchor.Get()) mark->gameObject()->SetName(Name());
    if (eng::Transform* range = _cAnchorRange.Get()) range->gameObject()->SetName(Name() + "Range");
    if (AnchorCollision* sensor = _AnchorCollison.Get()) {
        // The callback is stored in the sensor, so it holds a Ref instead of a bare this and
        // checks it on each call, in case the anchor is gone by then.
        eng::Ref<AnchorData> self(this);
        sensor->_ConnectColAct = [self](eng::Collider& other) {
            if (AnchorData* anchor = self.Get()) anchor->ConnectColCheck(other);
        };
    }
}

void AnchorData::ShowTaken(bool taken) {
    shownTaken_ = taken;
    if (eng::Transform* point = _cAnchor.Get()) {
        if (auto* sprite = point->gameObject()->GetComponent<eng::SpriteRenderer>())
            sprite->color = taken ? TakenColor : FreeColor;
    }
    if (eng::Transform* mark = transform()->Find("Mark")) mark->gameObject()->SetActive(!taken);
}

void AnchorData::PlayAnim(eAnimType type) {
    if (eng::Animator* anim = _myAnim.Get()) anim->Play(AnimName(type));
}

void AnchorData::AnchorArrowPlayAnim(eAnchorArrowAnimType type) {
    if (eng::Animator* arrow = _ArrowAnim.Get()) arrow->Play(ArrowAnimName(type));
}

void AnchorData::AnchorArrowPlayAnim(eAnchorArrowAnimType check, eAnchorArrowAnimType set) {
    eng::Animator* arrow = _ArrowAnim.Get();
    // No null check is needed here, because ClipIs is false without an animator.
    if (ClipIs(arrow, ArrowAnimName(check))) arrow->Play(ArrowAnimName(set));
}

void AnchorData::AnchorArrowFadeOutFunc() {
    eng::Animator* arrow = _ArrowAnim.Get();
    if (!arrow) return;
    const eng::AnimatorStateInfo state = arrow->GetCurrentAnimatorStateInfo(0);
    // Repeated calls leave a running fade alone, and an arrow resting in HideWait does not play
    // the fade again.
    if (state.IsName("FadeOut") || state.IsName("HideWait")) return;
    arrow->Play("FadeOut");
}

void AnchorData::ConnectColCheck(eng::Collider& other) {
    // The flag latches: other tags leave it unchanged, and the end of an overlap does not clear it
    // here.
    if (other.CompareTag(ConneCollisionTag)) _HideFlg = true;
}

const std::string& AnchorData::Name() const { return gameObject()->name(); }

eng::Vector3 AnchorData::Position() const {
    if (const eng::Transform* mark = _cAnchor.Get()) return mark->position();
    return transform()->position();
}

float AnchorData::TouchRadius() const {
    float width = ShownSpriteWidth(_cAnchorRange.Get());
    // A range width of 1.5 gives 1.2; with the range hidden and a mark 0.5 wide, the result is
    // 0.4.
    if (width <= 0.0f) width = ShownSpriteWidth(_cAnchor.Get());
    return AnchorRangeCorre * width;
}

bool AnchorData::IsRangeShown() const {
    const eng::Transform* range = _cAnchorRange.Get();
    // Tests the node's own switch, so this can be true under an inactive parent, while TouchRadius
    // then counts the range as hidden.
    return range && range->gameObject()->activeSelf();
}

void AnchorData::SetRangeShown(bool shown) {
    if (eng::Transform* range = _cAnchorRange.Get()) range->gameObject()->SetActive(shown);
}
