#include "apps/railsketch/BrowserRun.h"

#ifdef __EMSCRIPTEN__

#include <emscripten.h>
#include <SDL.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "apps/railsketch/CommandLine.h"
#include "apps/railsketch/FrameStats.h"
#include "apps/railsketch/RunSummary.h"
#include "apps/railsketch/SharedLevel.h"
#include "apps/railsketch/WindowedRun.h"
#include "engine/core/GameObject.h"
#include "engine/platform/BrowserVibration.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Vibration.h"
#include "engine/render/Camera.h"
#include "engine/storage/BrowserStorage.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "src/drawing/AnchorData.h"
#include "src/drawing/DrawArea.h"
#include "src/board/StageManager.h"
#include "src/game/MainGameManager.h"
#include "src/shell/GameFlowManager.h"
#include "src/shell/SaveNotice.h"
#include "src/shell/TitleSceneFlowManager.h"

// Browsers let a page make sound only after a touch, a click or a key, and only from
// inside that event's handler. The game holds its sound back until then in every
// browser, so it starts the same way everywhere (from the beginning of the title music).
// True once the hold is in place, or when it is not needed (the player touched already);
// false while the game has not opened its audio yet.
EM_JS(bool, HoldSoundUntilFirstTouch, (), {
    const sdl = Module["SDL2"];
    if (!sdl || !sdl.audioContext) return false;
    if (navigator.userActivation && navigator.userActivation.hasBeenActive) return true;
    const context = sdl.audioContext;
    context.suspend();
    const events = [ "touchstart", "touchend", "mousedown", "pointerdown", "keydown" ];
    const start = function() {
        context.resume();
        events.forEach(function(name) { document.removeEventListener(name, start, true); });
    };
    events.forEach(function(name) { document.addEventListener(name, start, true); });
    return true;
});

// The page's safe-area insets (notch, rounded corners, home bar) in CSS pixels, from
// the probe element whose padding index.html sets to env(safe-area-inset-*): top,
// right, bottom, left into out[0..3]. False when the page has no probe.
EM_JS(bool, SafeAreaInsets, (float* out), {
    const probe = document.getElementById("safe-area");
    if (!probe) return false;
    const style = getComputedStyle(probe);
    const sides = [ "paddingTop", "paddingRight", "paddingBottom", "paddingLeft" ];
    for (let i = 0; i < 4; ++i) HEAPF32[(out >> 2) + i] = parseFloat(style[sides[i]]) || 0;
    return true;
});

namespace railsketch {

namespace {

struct BrowserSession {
    explicit BrowserSession(const CommandLine& commandLine)
        : options(commandLine), store(eng::KeyValueStore::DefaultPath()) {}

    CommandLine options;
    eng::KeyValueStore store;
    std::unique_ptr<SharedLevel> level;
    std::unique_ptr<WindowedRun> run;
    FrameStats stepTimes;
    double firstTitleFrameMs = -1;
    bool soundHeld = false;
};

BrowserSession* session = nullptr;

// -1 before the game opened audio, 0 while the browser holds it back (no touch yet), 1 playing.
int AudioState() {
    return EM_ASM_INT({
        const sdl = Module["SDL2"];
        if (!sdl || !sdl.audioContext) return -1;
        return sdl.audioContext.state === "running" ? 1 : 0;
    });
}

void EndSession() {
    emscripten_cancel_main_loop();
    session->run->Finish();
    session->store.Save();
    eng::BrowserStorage::Tick();
    std::printf("railsketch: the game ended\n");
}

// The screen's safe area from the page's insets, at the drawable's pixel ratio (the
// window takes the whole canvas as safe).
void ApplySafeArea() {
    float insets[4] = {0, 0, 0, 0};
    if (!SafeAreaInsets(insets)) return;
    int pointsW = 0, pointsH = 0;
    SDL_GetWindowSize(session->run->window().sdlWindow(), &pointsW, &pointsH);
    const eng::Vector2 pixels = session->run->window().drawableSize();
    const float scale = pointsW > 0 && pixels.x > 0 ? pixels.x / static_cast<float>(pointsW) : 1.0f;
    const float top = insets[0] * scale, right = insets[1] * scale, bottom = insets[2] * scale,
                left = insets[3] * scale;
    const eng::Vector4 area(left, bottom, std::max(0.0f, pixels.x - left - right),
                            std::max(0.0f, pixels.y - top - bottom));
    if (area != eng::Screen::SafeArea()) eng::Screen::SetSafeArea(area);
}

void BrowserFrame() {
    const double begin = emscripten_get_now();
    ApplySafeArea();
    if (!session->run->Frame()) {
        EndSession();
        return;
    }
    // The game opens its audio during its first frames.
    if (!session->soundHeld) session->soundHeld = HoldSoundUntilFirstTouch();
    const double end = emscripten_get_now();
    session->stepTimes.Add((end - begin) / 1000.0);
    eng::BrowserStorage::Tick();
    if (session->firstTitleFrameMs < 0) {
        const GameFlowManager* flow = GameFlowManager::Instance();
        if (flow && flow->CurrentGameScene() == GameFlowManager::eGameScene::TITLE) {
            session->firstTitleFrameMs = end;
            std::printf("railsketch: first title frame at %.0f ms\n", end);
        }
    }
}

// Game screen pixels (from the bottom left) to the page's CSS pixels (from the top left).
std::string CssPoint(eng::Vector2 screen) {
    int pointsW = 0, pointsH = 0;
    SDL_GetWindowSize(session->run->window().sdlWindow(), &pointsW, &pointsH);
    const eng::Vector2 pixels = session->run->window().drawableSize();
    const float scale = pointsW > 0 && pixels.x > 0 ? pixels.x / static_cast<float>(pointsW) : 1.0f;
    char text[64];
    std::snprintf(text, sizeof text, "%.2f %.2f", screen.x / scale,
                  (static_cast<float>(eng::Screen::Height()) - screen.y) / scale);
    return text;
}

}  // namespace

// What the page found of IndexedDB before main ("missing", "blocked", "full"; "" when
// it is there).
EM_JS(char*, StorageProblem, (), {
    const text = Module.storageProblem || "";
    const size = lengthBytesUTF8(text) + 1;
    const out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});

// The page address's part after '#', without it; "" when there is none.
EM_JS(char*, PageCode, (), {
    const text = (location.hash || "").substring(1);
    const size = lengthBytesUTF8(text) + 1;
    const out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});

// Copies fail now and then; two in a row mean the browser keeps nothing for now. A full
// quota shows as a quota error or as a copy that never answers.
void OnCopyFailed(int failuresInARow, const std::string& problem) {
    if (failuresInARow < 2) return;
    const bool full =
        problem.find("uota") != std::string::npos || problem.find("no answer") != std::string::npos;
    SaveNotice::Raise(full ? SaveNotice::eReason::StorageFull : SaveNotice::eReason::Blocked);
}

int StartInBrowser(const CommandLine& options) {
    session = new BrowserSession(options);
    eng::PlayerPrefs::SetStore(&session->store);
    eng::BrowserStorage::Attach(session->store);
    eng::BrowserStorage::SetCopyFailedListener(OnCopyFailed);
    SaveNotice::Watch(session->store);
    eng::Vibration::SetBackend(std::make_shared<eng::BrowserVibration>());
    // A link's stage comes after '#'; checked before the game's engine exists.
    char* hash = PageCode();
    const std::string code = hash[0] ? std::string(hash) : session->options.level;
    std::free(hash);
    if (!code.empty()) session->level = SharedLevel::Open(code, session->store);
    eng::PlayerPrefs::SetStore(session->level ? &session->level->store() : &session->store);
    char* problem = StorageProblem();
    const std::string storage = problem;
    std::free(problem);
    if (!storage.empty()) {
        SaveNotice::Raise(storage == "full" ? SaveNotice::eReason::StorageFull
                                            : SaveNotice::eReason::Blocked);
    }
    // The window takes the canvas's size in CSS pixels; the drawable is that at the
    // device's pixel ratio.
    double cssW = 0, cssH = 0;
    if (emscripten_get_element_css_size("#canvas", &cssW, &cssH) == EMSCRIPTEN_RESULT_SUCCESS && cssW >= 1 &&
        cssH >= 1) {
        session->options.width = static_cast<int>(cssW);
        session->options.height = static_cast<int>(cssH);
    }
    std::string error;
    session->run = WindowedRun::Start(session->options, error);
    if (!session->run) {
        std::fprintf(stderr, "railsketch: cannot draw in the page: %s\n", error.c_str());
        return 1;
    }
    if (!BootGame(session->run->engine(), session->options)) return 2;
    emscripten_set_main_loop(BrowserFrame, 0, 0);
    return 0;
}

}  // namespace railsketch

// The page's window into the game: what the browser test and a curious player's
// console read. Each returns text that stays valid until the next call.
extern "C" {

EMSCRIPTEN_KEEPALIVE const char* railsketch_status() {
    using namespace railsketch;
    static std::string text;
    if (!session || !session->run) return "scene=NONE";
    const eng::Vector4 safe = eng::Screen::SafeArea();
    char safeText[64];
    std::snprintf(safeText, sizeof safeText, " safe=%.0f,%.0f,%.0f,%.0f", static_cast<double>(safe.x),
                  static_cast<double>(safe.y), static_cast<double>(safe.z), static_cast<double>(safe.w));
    char extra[256];
    std::snprintf(extra, sizeof extra,
                  " stage=%d screen=%dx%d first_title_ms=%.1f step_median_ms=%.3f frame_median_ms=%.3f audio=%d",
                  eng::PlayerPrefs::GetInt("STAGE_NUM", 0), eng::Screen::Width(), eng::Screen::Height(),
                  session->firstTitleFrameMs,
                  session->stepTimes.MedianSeconds() * 1000.0, session->run->stats().MedianSeconds() * 1000.0,
                  AudioState());
    const SaveNotice* notice = SaveNotice::Instance();
    text = HeadlessRunSummary() + extra + safeText + " notice=" + (notice && notice->Shown() ? "1" : "0") +
           " sync=" + eng::BrowserStorage::Describe();
    return text.c_str();
}

// The page is being hidden or closed: save and copy now, not at the next frame.
EMSCRIPTEN_KEEPALIVE void railsketch_flush() {
    if (railsketch::session) eng::BrowserStorage::FlushNow();
}

// "x y" in CSS pixels of the centre of the active UI element named `name`, or "".
EMSCRIPTEN_KEEPALIVE const char* railsketch_element_point(const char* name) {
    using namespace railsketch;
    static std::string text;
    text.clear();
    eng::GameObject* go = session && session->run ? eng::GameObject::Find(name) : nullptr;
    const eng::RectTransform* rect = go ? go->GetComponent<eng::RectTransform>() : nullptr;
    if (rect) text = CssPoint(eng::RectTransformUtility::GetScreenCenter(*rect));
    return text.c_str();
}

// "x y" in CSS pixels where the main camera shows the anchor `name` of the draw area
// in board cell (column, row), or "" when there is no such anchor now.
EMSCRIPTEN_KEEPALIVE const char* railsketch_anchor_point(int column, int row, const char* name) {
    using namespace railsketch;
    static std::string text;
    text.clear();
    MainGameManager* game = session && session->run ? MainGameManager::Instance() : nullptr;
    TitleSceneFlowManager* screens = TitleSceneFlowManager::Find();
    eng::Camera* camera = screens ? screens->getMainCamera() : nullptr;
    if (!game || !game->m_cStageManager || !camera) return text.c_str();
    const auto* area = dynamic_cast<DrawArea*>(game->m_cStageManager->GetData(column, row));
    if (!area) return text.c_str();
    for (const auto& anchor : area->m_cAnchorsData) {
        if (!anchor || anchor->Name() != name) continue;
        const eng::Vector3 s = camera->WorldToScreenPoint(anchor->Position());
        text = CssPoint(eng::Vector2(s.x, s.y));
        break;
    }
    return text.c_str();
}

}  // extern "C"

#endif
