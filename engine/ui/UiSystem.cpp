/*
 * Drives the UI twice per frame: SampleInput lays out, feeds the touch to the EventSystem and
 * refreshes the selectables, and Render lays out again and fills the draw list. Canvases and
 * selectables register themselves here and are held through Ref, so destroyed ones drop out of the
 * lists handed out. The order of the canvas list matters, because RootCanvases passes it on as the
 * enabling order.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiAnimProperties.h"
#include "engine/ui/UiBatcher.h"

namespace eng {

UiSystem::UiSystem(Engine& engine) : System(engine), events_(*this) {
    UiAnimProperties::RegisterAll();
    // The renderer receives a pointer to a member, so this system has to outlive the renderer's
    // use of the list.
    engine.GetSystem<RenderSystem>().SetUiDrawList(&drawList_);
}

void UiSystem::SampleInput() {
    // Layout comes first so that the touch is tested against current rectangles.
    UpdateLayout();
    std::optional<Touch> touch;
    if (const InputSystem* input = engine().FindSystem<InputSystem>(); input && input->touchCount() > 0) {
        touch = input->touches().front();
    }
    // Also called with an empty optional, which tells the EventSystem that no finger is down.
    events_.ProcessTouch(touch);
    for (Selectable* s : Selectables()) s->RefreshState();
}

void UiSystem::Render() { BuildDrawList(); }

void UiSystem::OnSceneUnloaded() { events_.Reset(); }

const UiDrawList& UiSystem::BuildDrawList() {
    // Code that ran since the input phase may have changed sizes or text, so the layout is redone
    // before batching.
    UpdateLayout();
    UiBatcher::Build(RootCanvases(), drawList_);
    if (RenderSystem* render = engine().FindSystem<RenderSystem>()) render->SetUiDrawList(&drawList_);
    return drawList_;
}

std::vector<Canvas*> UiSystem::RootCanvases() const {
    std::vector<Canvas*> out;
    for (const Ref<Canvas>& r : canvases_) {
        Canvas* c = r.Get();
        if (c && c->isActiveAndEnabled() && c->isRootCanvas()) out.push_back(c);
    }
    return out;
}

namespace {
// Parents first: a group places its children from its own fresh size.
void ApplyLayoutComponents(GameObject* go) {
    if (!go->activeInHierarchy()) return;
    // Fitters run before groups on the same object, so a group arranges its children within the
    // size just fitted.
    for (ContentSizeFitter* f : go->GetComponents<ContentSizeFitter>())
        if (f->enabled()) f->SetLayoutNow();
    for (LayoutGroup* g : go->GetComponents<LayoutGroup>())
        if (g->enabled()) g->SetLayoutNow();
    for (Transform* child : go->transform()->children()) ApplyLayoutComponents(child->gameObject());
}
}  // namespace

void UiSystem::UpdateLayout() {
    for (Canvas* c : RootCanvases()) {
        const RectTransform* rt = c->rectTransform();
        if (!rt) continue;
        // The first pass gives the layout components up-to-date rectangles to read; the second
        // carries the sizes and positions they set through the tree.
        rt->UpdateLayoutTree();
        ApplyLayoutComponents(c->gameObject());
        rt->UpdateLayoutTree();
    }
}

void UiSystem::RegisterCanvas(Canvas* canvas) {
    // Removing the canvas before appending prevents duplicates and moves it to the end:
    // registering A again in [A, B] gives [B, A]. Dead references are dropped in the same sweep.
    std::erase_if(canvases_, [canvas](const Ref<Canvas>& r) { return !r || r.Get() == canvas; });
    canvases_.push_back(Ref<Canvas>(canvas));
}

void UiSystem::UnregisterCanvas(Canvas* canvas) {
    std::erase_if(canvases_, [canvas](const Ref<Canvas>& r) { return !r || r.Get() == canvas; });
}

void UiSystem::RegisterSelectable(Selectable* selectable) {
    std::erase_if(selectables_,
                  [selectable](const Ref<Selectable>& r) { return !r || r.Get() == selectable; });
    selectables_.push_back(Ref<Selectable>(selectable));
}

void UiSystem::UnregisterSelectable(Selectable* selectable) {
    std::erase_if(selectables_,
                  [selectable](const Ref<Selectable>& r) { return !r || r.Get() == selectable; });
}

// Returns a separate list, so a selectable that registers or unregisters during RefreshState does
// not disturb the caller's loop.
std::vector<Selectable*> UiSystem::Selectables() const {
    std::vector<Selectable*> out;
    for (const Ref<Selectable>& r : selectables_)
        if (Selectable* s = r.Get()) out.push_back(s);
    return out;
}

}  // namespace eng
