/*
 * Turns the touch sample of each frame into pointer events on UI objects. ProcessTouch raycasts
 * the root canvases, then runs Press when a touch starts, Move and Drag while it is down, and
 * Release at its end. These steps share one data_, which handlers receive by reference, while
 * press_, drag_, enter_ and the other Ref members carry the state between frames. Because a
 * handler may destroy objects, SyncData refreshes data_ from those references between event
 * stages, and the next stage reads the references again.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/UiRaycaster.h"
#include "engine/ui/UiSystem.h"

namespace eng {

namespace {
constexpr double kDoubleClickSeconds = 0.3;

Camera* EventCameraOf(const RaycastResult& hit) { return hit.canvas ? hit.canvas->eventCamera() : nullptr; }
}  // namespace

EventSystem& EventSystem::Current() { return Engine::Current().GetSystem<UiSystem>().eventSystem(); }

// Reads the flag stored by the last ProcessTouch and casts no new ray. A missing UI system counts
// as not over UI, just like a missing engine.
bool EventSystem::IsPointerOverUI() {
    Engine* e = Engine::TryCurrent();
    if (!e) return false;
    const UiSystem* ui = e->FindSystem<UiSystem>();
    return ui && ui->eventSystem().pointerOverUI();
}

bool EventSystem::IsPointerOverUI(const Vector2& screenPosition) {
    return !RaycastAll(screenPosition).empty();
}

std::vector<RaycastResult> EventSystem::RaycastAll(const Vector2& screenPosition) {
    Engine* e = Engine::TryCurrent();
    if (!e) return {};
    UiSystem* ui = e->FindSystem<UiSystem>();
    if (!ui) return {};
    return UiRaycaster::RaycastAll(ui->RootCanvases(), screenPosition);
}

void EventSystem::Reset() {
    tracking_ = false;
    overUI_ = false;
    press_.Reset();
    rawPress_.Reset();
    drag_.Reset();
    enter_.Reset();
    hovered_.clear();
    data_ = PointerEventData{};
}

void EventSystem::SyncData() {
    // Handlers may have destroyed objects since the last frame: hand out live ones only.
    data_.pointerPress = press_.Get();
    data_.rawPointerPress = rawPress_.Get();
    data_.lastPress = lastPress_.Get();
    data_.pointerDrag = drag_.Get();
    data_.pointerEnter = enter_.Get();
    if (data_.pointerCurrentRaycast.gameObject &&
        !data_.pointerCurrentRaycast.gameObject->activeInHierarchy()) {
        data_.pointerCurrentRaycast = RaycastResult{};
    }
}

void EventSystem::ProcessTouch(const std::optional<Touch>& touch) {
    overUI_ = false;
    if (tracking_ && (!touch || touch->fingerId != data_.pointerId || touch->phase == TouchPhase::Began)) {
        // The finger vanished (or another took its place) without an end: let go.
        SyncData();
        // Released over nothing and as cancelled: the old object gets its pointer-up and a running
        // drag its end, but neither click nor drop follows.
        Release(RaycastResult{}, true);
    }
    if (!touch) return;

    const bool released = touch->phase == TouchPhase::Ended || touch->phase == TouchPhase::Canceled;
    // A press is judged by tracking_, not by the Began phase, so a finger first seen while moving
    // still starts one. The Release above clears tracking_, so a replacing finger is pressed in
    // this same frame.
    const bool pressed = !tracking_ && !released;
    data_.pointerId = touch->fingerId;
    // data_.position still holds the previous point here, so the delta must be taken before the
    // next line overwrites it.
    data_.delta = pressed ? Vector2(0, 0) : touch->position - data_.position;
    data_.position = touch->position;

    const std::vector<RaycastResult> hits = UiRaycaster::RaycastAll(ui_.RootCanvases(), touch->position);
    const RaycastResult top = hits.empty() ? RaycastResult{} : hits.front();
    data_.pointerCurrentRaycast = top;
    overUI_ = top.IsValid();
    if (!tracking_ && released) return;  // a finger we never saw go down

    SyncData();
    if (pressed) Press(top);
    if (!released) {
        Move(top);
        Drag();
    } else {
        Release(top, touch->phase == TouchPhase::Canceled);
    }
}

void EventSystem::Press(const RaycastResult& hit) {
    GameObject* over = hit.gameObject;
    tracking_ = true;
    data_.eligibleForClick = true;
    data_.delta = Vector2(0, 0);
    data_.dragging = false;
    // Set before the handlers run, so an OnInitializePotentialDrag handler can clear it and let
    // the drag start without the threshold distance.
    data_.useDragThreshold = true;
    data_.used = false;
    data_.pressPosition = data_.position;
    data_.pointerPressRaycast = hit;
    data_.pressEventCamera = EventCameraOf(hit);

    // Enter goes out ahead of pointer-down. The Move later in this frame then finds the target
    // already entered and sends nothing.
    if (enter_.Get() != over) HandleEnterExit(over);

    GameObject* pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
        over, [this](IPointerDownHandler& h) { h.OnPointerDown(data_); });
    if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);

    const double now = Time::UnscaledTime();
    // The interval runs from press to press. Presses on one object at 5.0, 5.2 and 5.4 s count 1,
    // 2 and 3; another at 5.8 s starts again at 1.
    if (pressed && pressed == lastPress_.Get() && now - data_.clickTime < kDoubleClickSeconds) {
        data_.clickCount += 1;
    } else {
        data_.clickCount = 1;
    }
    data_.clickTime = static_cast<float>(now);

    press_ = Ref<GameObject>(pressed);
    rawPress_ = Ref<GameObject>(over);
    drag_ = Ref<GameObject>(ExecuteEvents::GetEventHandler<IDragHandler>(over));
    SyncData();
    if (GameObject* d = drag_.Get()) {
        ExecuteEvents::Execute<IInitializePotentialDragHandler>(
            d, [this](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data_); });
    }
}

void EventSystem::Move(const RaycastResult& hit) {
    SyncData();
    HandleEnterExit(hit.gameObject);
}

void EventSystem::Drag() {
    SyncData();
    GameObject* d = drag_.Get();
    if (!d || !data_.IsPointerMoving()) return;
    if (!data_.dragging) {
        // With a threshold of 10, a press at (100, 100) and a finger at (106, 108) give a distance
        // of exactly 10, which starts the drag. The distance is taken from the press point, so
        // slow movement adds up over frames.
        const bool farEnough =
            !data_.useDragThreshold || glm::length(data_.position - data_.pressPosition) >= dragThreshold_;
        if (!farEnough) return;
        ExecuteEvents::Execute<IBeginDragHandler>(d, [this](IBeginDragHandler& h) { h.OnBeginDrag(data_); });
        data_.dragging = true;
    }
    SyncData();
    // When one object takes both press and drag, press_ stays set and the release can still click
    // it. Otherwise press_ is emptied here, so later drag frames send no second pointer-up.
    if (GameObject* p = press_.Get(); p != drag_.Get()) {
        // The drag owns the touch now: the pressed object lets go without a click.
        if (p)
            ExecuteEvents::Execute<IPointerUpHandler>(p,
                                                      [this](IPointerUpHandler& h) { h.OnPointerUp(data_); });
        data_.eligibleForClick = false;
        press_.Reset();
        rawPress_.Reset();
        SyncData();
    }
    if (GameObject* dd = drag_.Get()) {
        ExecuteEvents::Execute<IDragHandler>(dd, [this](IDragHandler& h) { h.OnDrag(data_); });
    }
}

void EventSystem::Release(const RaycastResult& hit, bool cancelled) {
    SyncData();
    GameObject* over = hit.gameObject;
    if (GameObject* p = press_.Get()) {
        ExecuteEvents::Execute<IPointerUpHandler>(p, [this](IPointerUpHandler& h) { h.OnPointerUp(data_); });
    }
    SyncData();
    // The click target is looked up afresh under the finger and must equal press_. A child that
    // took pointer-down but takes no click therefore keeps a clickable parent from being clicked.
    GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
    GameObject* p = press_.Get();
    if (!cancelled && p && p == clickHandler && data_.eligibleForClick) {
        ExecuteEvents::Execute<IPointerClickHandler>(
            p, [this](IPointerClickHandler& h) { h.OnPointerClick(data_); });
    } else if (!cancelled && data_.dragging && over) {
        ExecuteEvents::ExecuteHierarchy<IDropHandler>(over, [this](IDropHandler& h) { h.OnDrop(data_); });
    }
    SyncData();
    if (GameObject* d = drag_.Get(); d && data_.dragging) {
        ExecuteEvents::Execute<IEndDragHandler>(d, [this](IEndDragHandler& h) { h.OnEndDrag(data_); });
    }
    // Kept for the click count in the next Press, so it must be copied before press_ is emptied.
    // After a drag that took the touch over, press_ is already null and the next press counts as
    // 1.
    lastPress_ = press_;
    data_.eligibleForClick = false;
    data_.dragging = false;
    press_.Reset();
    rawPress_.Reset();
    drag_.Reset();
    SyncData();
    // A lifted finger hovers over nothing, so the entered objects get their exit last, after
    // pointer-up, click or drop, and end of drag.
    HandleEnterExit(nullptr);
    tracking_ = false;
}

void EventSystem::HandleEnterExit(GameObject* newEnter) {
    auto exitOne = [this](GameObject* go) {
        ExecuteEvents::Execute<IPointerExitHandler>(
            go, [this](IPointerExitHandler& h) { h.OnPointerExit(data_); });
    };
    if (!newEnter || !enter_.Get()) {
        // Copied and cleared first, so a handler that reaches back into this object, for instance
        // through Reset, does not change the list being walked.
        const std::vector<Ref<GameObject>> leaving = hovered_;
        hovered_.clear();
        for (const Ref<GameObject>& r : leaving)
            if (GameObject* go = r.Get()) exitOne(go);
        enter_.Reset();
        if (!newEnter) {
            data_.pointerEnter = nullptr;
            return;
        }
    }
    if (enter_.Get() == newEnter) return;

    // Leave up to the first ancestor the two share, then enter down from there.
    const Transform* common = nullptr;
    // Moving from A/B/C to A/B/D finds B in common: C gets an exit, D an enter, and A and B hear
    // nothing. Moving from C to its own parent B only exits C, as B itself is the common object.
    // Without an old object, common stays null and the enters run up to the root.
    if (GameObject* old = enter_.Get()) {
        for (const Transform* a = old->transform(); a && !common; a = a->parent()) {
            for (const Transform* b = newEnter->transform(); b; b = b->parent()) {
                if (a == b) {
                    common = a;
                    break;
                }
            }
        }
        for (const Transform* t = old->transform(); t && t != common; t = t->parent()) {
            GameObject* go = t->gameObject();
            // Taken off the list before its exit is sent, so a later full exit does not send it
            // again. Dead references go in the same pass.
            std::erase_if(hovered_, [go](const Ref<GameObject>& r) { return r.Get() == go || !r; });
            exitOne(go);
        }
    }
    enter_ = Ref<GameObject>(newEnter);
    data_.pointerEnter = newEnter;
    data_.enterEventCamera = EventCameraOf(data_.pointerCurrentRaycast);
    for (Transform* t = newEnter->transform(); t && t != common; t = t->parent()) {
        GameObject* go = t->gameObject();
        ExecuteEvents::Execute<IPointerEnterHandler>(
            go, [this](IPointerEnterHandler& h) { h.OnPointerEnter(data_); });
        hovered_.push_back(Ref<GameObject>(go));
    }
}

}  // namespace eng
