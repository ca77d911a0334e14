/*
 * Tells a drag of the button from a click by a single mark. Init has to run first, since until
 * then the two pointer methods only log. DragCursorMove moves the object and sets the mark; the
 * next PointerUpTouchAction uses it up instead of calling the callback.
 */
#include "src/drawing/DragMoveObjEventTrigger.h"

#include <algorithm>

#include "engine/platform/Screen.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace {

constexpr const char* kNotInitialized = "初期化処理が終了していません。";

}  // namespace

void DragMoveObjEventTrigger::Init(std::function<void()> callback) {
    if (!callback) {
        eng::Log::Info("引数のコールバックがNullです。");
        return;
    }
    touchAction_ = std::move(callback);

    auto* trigger = GetComponent<eng::EventTrigger>();
    if (!trigger) trigger = gameObject()->AddComponent<eng::EventTrigger>();
    // Without this, a second Init would leave the older click listener in place and one click
    // would run the callback twice.
    trigger->triggers.clear();
    eng::Ref<DragMoveObjEventTrigger> self(this);
    trigger->AddListener(eng::EventTrigger::EventTriggerType::PointerClick, [self](eng::PointerEventData&) {
        if (self) self->PointerUpTouchAction();
    });
    // The drag entry makes the button a drag target so a drag does not end as a click.
    eng::EventTrigger::Entry drag;
    drag.eventID = eng::EventTrigger::EventTriggerType::Drag;
    trigger->triggers.push_back(std::move(drag));
    initialized_ = true;
}

void DragMoveObjEventTrigger::DragCursorMove(eng::PointerEventData& eventData) {
    if (!initialized_) {
        eng::Log::Info(kNotInitialized);
        return;
    }
    // On a 720 x 1280 screen a pointer at (-30, 1300) becomes (0, 1280).
    const eng::Vector2 screen(
        std::clamp(eventData.position.x, 0.0f, static_cast<float>(eng::Screen::Width())),
        std::clamp(eventData.position.y, 0.0f, static_cast<float>(eng::Screen::Height())));
    eng::RectTransform* rect = eng::RectTransform::Of(gameObject());
    eng::Vector3 world;
    if (eng::RectTransformUtility::ScreenPointToWorldPointInRectangle(
            *rect, screen, eng::RectTransformUtility::EventCameraFor(*rect), world)) {
        transform()->SetPosition(world);
    }
    // Set even when the conversion fails and the object stays put, so the release still counts as
    // the end of a drag.
    isDrag_ = true;
}

void DragMoveObjEventTrigger::PointerUpTouchAction() {
    if (!initialized_) {
        eng::Log::Info(kNotInitialized);
        return;
    }
    if (isDrag_) {
        isDrag_ = false;
        return;
    }
    if (!touchAction_) {
        eng::Log::Warning("TouchActionにコールバックが設定されていません。");
        return;
    }
    touchAction_();
}
