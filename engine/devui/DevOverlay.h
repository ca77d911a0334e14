#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/System.h"

union SDL_Event;

namespace eng {

// Developer tools drawn with Dear ImGui above everything the engine draws, on the
// same GL context (window or offscreen). It exists only once something asks for it
// through Engine::GetSystem, so a run without tools has none of it. Panels run in the
// render phase; a touch that begins on one of the overlay's windows is kept from the
// game and drives the overlay instead.
class DevOverlay final : public System {
public:
    explicit DevOverlay(Engine& engine);
    ~DevOverlay() override;

    // After the render system, so the overlay lands on top of the finished frame.
    int Order() const override { return 5000; }
    void Render() override;

    // Fonts: the first file that loads gives the Latin glyphs, later ones add Japanese
    // glyphs to it. `scale` enlarges the widgets for a phone screen. Call before the
    // first frame; later calls are ignored.
    void Configure(std::vector<std::filesystem::path> fontFiles, float pixelSize, float scale);

    // A panel draws its windows with ImGui calls; an id for RemovePanel.
    int AddPanel(std::function<void()> draw);
    void RemovePanel(int id);
    size_t panelCount() const { return panels_.size(); }

    // While asleep no overlay frame runs and no touch is claimed: tools with nothing
    // on screen cost the game nothing. Awake from creation.
    void SetAwake(bool awake);
    bool awake() const { return awake_; }

    // Keyboard, text and wheel events of the window; the pointer comes through Input.
    void HandleSdlEvent(const SDL_Event& event);

    // True when a window of the last frame covers the point (screen pixels, origin at
    // the bottom left, as Input gives them).
    bool Covers(Vector2 screenPoint) const;

    // Runs one overlay frame: panels draw into ImGui, and onto the surface when a GPU
    // backend is attached (Render calls it; tests call it headless).
    void RunFrame();
    int64_t framesRun() const { return framesRun_; }

private:
    struct Gui;
    void FeedPointer();
    void CollectWindowRects();

    std::unique_ptr<Gui> gui_;
    // The input system may outlive the overlay (or go first, as the engine tears its
    // systems down): its claimant only asks while this token lives.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::map<int, std::function<void()>> panels_;
    int nextPanelId_ = 1;
    std::vector<Vector4> windowRects_;  // x, y, width, height; y from the top
    int64_t framesRun_ = 0;
    bool awake_ = true;
};

}  // namespace eng
