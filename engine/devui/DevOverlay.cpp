/*
 * Draws the registered panels as Dear ImGui windows and lets those windows take input away from
 * the game. Render runs one overlay frame while awake: RunFrame brings up the GL backend on first
 * use, feeds the pointer, calls the panels and then stores the rectangles of the windows they
 * made. The input system asks Covers about those stored rectangles when a touch begins, so the
 * answer comes from the last frame run. Touches claimed this way come back through FeedPointer as
 * ImGui's mouse. Keyboard, text and wheel events arrive separately through HandleSdlEvent and wait
 * in ImGui's IO until the next frame.
 */
#include "engine/devui/DevOverlay.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <cfloat>
#include <string>
#include <system_error>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/devui/gl/ImGuiGl.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Screen.h"
#include "engine/render/RenderSystem.h"

namespace eng {

// Both GL flags stay false until RunFrame first meets a GPU backend; afterwards one of them is
// set, and glFailed keeps a failed start from being tried and logged again every frame.
struct DevOverlay::Gui {
    ImGuiContext* context = nullptr;
    bool configured = false;
    bool glReady = false;
    bool glFailed = false;

    // ImGui keeps one current context per process; every engine has its own.
    void MakeCurrent() const { ImGui::SetCurrentContext(context); }
};

namespace {

// ImGui looks up its named keys in KeysDown through this table, so the values must be SDL
// scancodes, the same index HandleSdlEvent writes with.
void MapKeys(ImGuiIO& io) {
    io.KeyMap[ImGuiKey_Tab] = SDL_SCANCODE_TAB;
    io.KeyMap[ImGuiKey_LeftArrow] = SDL_SCANCODE_LEFT;
    io.KeyMap[ImGuiKey_RightArrow] = SDL_SCANCODE_RIGHT;
    io.KeyMap[ImGuiKey_UpArrow] = SDL_SCANCODE_UP;
    io.KeyMap[ImGuiKey_DownArrow] = SDL_SCANCODE_DOWN;
    io.KeyMap[ImGuiKey_PageUp] = SDL_SCANCODE_PAGEUP;
    io.KeyMap[ImGuiKey_PageDown] = SDL_SCANCODE_PAGEDOWN;
    io.KeyMap[ImGuiKey_Home] = SDL_SCANCODE_HOME;
    io.KeyMap[ImGuiKey_End] = SDL_SCANCODE_END;
    io.KeyMap[ImGuiKey_Delete] = SDL_SCANCODE_DELETE;
    io.KeyMap[ImGuiKey_Backspace] = SDL_SCANCODE_BACKSPACE;
    io.KeyMap[ImGuiKey_Enter] = SDL_SCANCODE_RETURN;
    io.KeyMap[ImGuiKey_KeyPadEnter] = SDL_SCANCODE_KP_ENTER;
    io.KeyMap[ImGuiKey_Escape] = SDL_SCANCODE_ESCAPE;
    io.KeyMap[ImGuiKey_A] = SDL_SCANCODE_A;
    io.KeyMap[ImGuiKey_C] = SDL_SCANCODE_C;
    io.KeyMap[ImGuiKey_V] = SDL_SCANCODE_V;
    io.KeyMap[ImGuiKey_X] = SDL_SCANCODE_X;
    io.KeyMap[ImGuiKey_Z] = SDL_SCANCODE_Z;
}

}  // namespace

DevOverlay::DevOverlay(Engine& engine) : System(engine), gui_(std::make_unique<Gui>()) {
    ImGuiContext* previous = ImGui::GetCurrentContext();
    gui_->context = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // nothing of the tools is written next to the game
    io.LogFilename = nullptr;
    MapKeys(io);
    ImGui::StyleColorsDark();
    ImGui::SetCurrentContext(previous);
    // The input system asks this once per touch, when it begins. The token is tested before
    // Covers, so the captured this is not used once the overlay has dropped it.
    engine.GetSystem<InputSystem>().SetTouchClaimant(
        [this, alive = std::weak_ptr<bool>(alive_)](Vector2 point) { return !alive.expired() && Covers(point); });
}

// The GL backend works on the current ImGui context, so that context is made current and outlives
// the backend's shutdown.
DevOverlay::~DevOverlay() {
    alive_.reset();
    gui_->MakeCurrent();
    if (gui_->glReady) imgui_gl::Shutdown();
    ImGui::DestroyContext(gui_->context);
}

void DevOverlay::Configure(std::vector<std::filesystem::path> fontFiles, float pixelSize, float scale) {
    // RunFrame calls Configure itself with defaults if nobody has, so fonts and scale are settled
    // by the first frame at the latest.
    if (gui_->configured || framesRun_ > 0) return;
    gui_->configured = true;
    gui_->MakeCurrent();
    ImGuiIO& io = ImGui::GetIO();
    bool haveBase = false;
    for (const std::filesystem::path& file : fontFiles) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec)) continue;
        ImFontConfig config;
        // Merging adds glyphs to the font loaded before, which must exist. haveBase turns true
        // only after a successful load, so with a missing first file the second becomes the Latin
        // base and the third adds Japanese.
        config.MergeMode = haveBase;
        config.OversampleH = 1;
        const ImWchar* ranges = haveBase ? io.Fonts->GetGlyphRangesJapanese() : io.Fonts->GetGlyphRangesDefault();
        if (io.Fonts->AddFontFromFileTTF(file.string().c_str(), pixelSize, &config, ranges)) {
            haveBase = true;
        } else {
            Log::Warning("Debug overlay: the font " + file.string() + " could not be read");
        }
    }
    if (!haveBase) io.Fonts->AddFontDefault();
    // Scaling multiplies the current sizes, so a second call would compound it; the guard at the
    // top allows one. Glyph size follows pixelSize instead.
    ImGui::GetStyle().ScaleAllSizes(scale);
}

int DevOverlay::AddPanel(std::function<void()> draw) {
    // Ids only grow, so the map draws panels in the order they were added.
    const int id = nextPanelId_++;
    panels_.emplace(id, std::move(draw));
    return id;
}

void DevOverlay::RemovePanel(int id) { panels_.erase(id); }

void DevOverlay::HandleSdlEvent(const SDL_Event& event) {
    gui_->MakeCurrent();
    ImGuiIO& io = ImGui::GetIO();
    switch (event.type) {
        case SDL_MOUSEWHEEL:
            // Added up, since several wheel events can arrive between two frames; ImGui clears the
            // sum when a frame ends.
            io.MouseWheel += static_cast<float>(event.wheel.y);
            io.MouseWheelH += static_cast<float>(event.wheel.x);
            break;
        case SDL_TEXTINPUT:
            io.AddInputCharactersUTF8(event.text.text);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const int code = event.key.keysym.scancode;
            if (code >= 0 && code < IM_ARRAYSIZE(io.KeysDown)) io.KeysDown[code] = event.type == SDL_KEYDOWN;
            const SDL_Keymod mods = SDL_GetModState();
            io.KeyShift = (mods & KMOD_SHIFT) != 0;
            io.KeyCtrl = (mods & KMOD_CTRL) != 0;
            io.KeyAlt = (mods & KMOD_ALT) != 0;
            break;
        }
        default:
            break;
    }
}

bool DevOverlay::Covers(Vector2 screenPoint) const {
    const float x = screenPoint.x;
    // Stored rectangles count y from the top, so the point is flipped. With a height of 800 and a
    // rectangle at y 20, 50 high, screen y 780 becomes 20 and is inside, while 730 becomes 70 and
    // is just outside.
    const float y = static_cast<float>(Screen::Height()) - screenPoint.y;
    for (const Vector4& r : windowRects_) {
        if (x >= r.x && x < r.x + r.z && y >= r.y && y < r.y + r.w) return true;
    }
    return false;
}

void DevOverlay::FeedPointer() {
    ImGuiIO& io = ImGui::GetIO();
    const InputSystem* input = engine().FindSystem<InputSystem>();
    const float height = static_cast<float>(Screen::Height());
    io.MouseDown[0] = false;
    // ImGui reads this position as "no mouse", which stays in force while a finger is on the game.
    io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
    if (!input) return;
    if (!input->claimedTouches().empty()) {
        const Touch& touch = input->claimedTouches().front();
        io.MousePos = ImVec2(touch.position.x, height - touch.position.y);
        // A lifted finger still gives its position, so ImGui sees the release over the widget that
        // was pressed.
        io.MouseDown[0] = touch.phase != TouchPhase::Ended && touch.phase != TouchPhase::Canceled;
    } else if (input->touches().empty()) {
        // A desktop mouse hovers without pressing; a finger on the game is not ours.
        const Vector3 mouse = input->mousePosition();
        io.MousePos = ImVec2(mouse.x, height - mouse.y);
    }
}

void DevOverlay::CollectWindowRects() {
    windowRects_.clear();
    for (const ImGuiWindow* window : ImGui::GetCurrentContext()->Windows) {
        // Windows not submitted this frame are stale, and child windows are clipped to a parent
        // that is already listed.
        if (!window->Active || (window->Flags & ImGuiWindowFlags_ChildWindow)) continue;
        windowRects_.emplace_back(window->Pos.x, window->Pos.y, window->Size.x, window->Size.y);
    }
}

void DevOverlay::SetAwake(bool awake) {
    awake_ = awake;
    // Without this, Covers would go on claiming touches for windows no longer drawn.
    if (!awake) windowRects_.clear();
}

void DevOverlay::Render() {
    if (awake_) RunFrame();
}

void DevOverlay::RunFrame() {
    gui_->MakeCurrent();
    if (!gui_->configured) Configure({}, 13.0f, 1.0f);
    ImGuiIO& io = ImGui::GetIO();
    std::shared_ptr<RenderBackend> gpu;
    if (!engine().headless()) gpu = engine().GetSystem<RenderSystem>().backend();
    if (gpu && !gui_->glReady && !gui_->glFailed) {
        gui_->glReady = imgui_gl::Init();
        if (!gui_->glReady) {
            gui_->glFailed = true;
            Log::Error("Debug overlay: Dear ImGui's GL renderer did not start; the overlay is not drawn");
        }
    }
    const bool draw = gpu && gui_->glReady;
    if (draw) {
        imgui_gl::NewFrame();
    } else if (!io.Fonts->IsBuilt()) {
        // Normally the GL backend's NewFrame builds the font atlas; when nothing is drawn,
        // ImGui::NewFrame still needs it built.
        io.Fonts->Build();
    }
    io.DisplaySize = ImVec2(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
    const double dt = engine().time().unscaledDelta;
    // ImGui requires a positive time step, so a paused or first frame counts as a sixtieth of a
    // second.
    io.DeltaTime = dt > 0.0 ? static_cast<float>(dt) : 1.0f / 60.0f;
    FeedPointer();

    ImGui::NewFrame();
    // A panel may remove itself (or others) while it draws.
    const std::map<int, std::function<void()>> panels = panels_;
    for (const auto& [id, panel] : panels) {
        // The copy is walked but the live map decides: a panel removed by an earlier one is
        // skipped, and one added now first draws in the next frame.
        if (panels_.count(id)) panel();
    }
    ImGui::Render();
    CollectWindowRects();
    if (draw) {
        gpu->BindSurface();
        imgui_gl::Draw(ImGui::GetDrawData());
    }
    ++framesRun_;
}

}  // namespace eng
