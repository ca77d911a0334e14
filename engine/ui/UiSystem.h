#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/System.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/EventSystem.h"

namespace eng {

class Canvas;
class Selectable;

// The UI's part of the frame. In the input phase, right after the input system
// (its Order is higher), it lays out every canvas, routes the first finger through
// the EventSystem (so click listeners run before any Update of that frame) and
// refreshes the look of every selectable. Before rendering it fills the draw list.
// Created on demand by the first canvas or selectable.
class UiSystem final : public System {
public:
    static constexpr int kOrder = 50;

    explicit UiSystem(Engine& engine);
    int Order() const override { return kOrder; }
    void SampleInput() override;
    void Render() override;
    void OnSceneUnloaded() override;

    // Lays out and batches every root canvas now; the result stays in drawList().
    // Headless runs and tests call it themselves (Render does not run headless).
    const UiDrawList& BuildDrawList();
    const UiDrawList& drawList() const { return drawList_; }

    EventSystem& eventSystem() { return events_; }
    const EventSystem& eventSystem() const { return events_; }

    // Enabled root canvases on active objects, in the order they were enabled.
    std::vector<Canvas*> RootCanvases() const;
    // Lays out every root canvas's tree: content size fitters and layout groups
    // (parents first), then every rectangle and Transform.
    void UpdateLayout();

    void RegisterCanvas(Canvas* canvas);
    void UnregisterCanvas(Canvas* canvas);
    void RegisterSelectable(Selectable* selectable);
    void UnregisterSelectable(Selectable* selectable);
    std::vector<Selectable*> Selectables() const;

private:
    std::vector<Ref<Canvas>> canvases_;
    std::vector<Ref<Selectable>> selectables_;
    EventSystem events_;
    UiDrawList drawList_;
};

}  // namespace eng
