// Goal: the real game drawn offscreen at 720 x 1280 at 240 frames a second or more over
// frames 200 to 1200 of a play that clears the shipped stage with the most trains (the
// largest board among those): the drawing, the whole run at normal speed and the results.
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench/BenchStage.h"
#include "engine/core/Core.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/RenderSystem.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "src/drawing/DrawArea.h"
#include "src/drawing/DrawAreaManager.h"
#include "src/game/MainGameManager.h"
#include "src/shell/GameFlowManager.h"
#include "src/shell/TitleSceneFlowManager.h"
#include "src/stagekit/StageSolution.h"

namespace {

constexpr int kFirstTimedFrame = 200;
constexpr int kLastTimedFrame = 1200;
constexpr int kStartTapFrame = 70;      // the title's intro is over
constexpr int kFirstStrokeFrame = 150;  // the camera has reached the top view
// Moves per stroke. With the Began and Ended touches a stroke covers 18 frames, and the next one
// starts 19 frames after it.
constexpr int kStrokeSteps = 16;

// One scripted input, due on exactly the frame it names. Lists of these must be in frame order,
// because the player of the script looks only at the next entry.
struct Touch {
    int64_t frame;
    eng::TouchPhase phase;
    eng::Vector2 at;
};

// A finger's strokes from anchor to anchor along the shipped solution, from frame `from`,
// at the screen points the game's own camera shows the anchors at.
std::vector<Touch> SolutionStrokes(const StageSimulator::Drawing& drawing, int64_t from) {
    std::vector<Touch> touches;
    MainGameManager* game = MainGameManager::Instance();
    TitleSceneFlowManager* screens = TitleSceneFlowManager::Find();
    eng::Camera* camera = screens ? screens->getMainCamera() : nullptr;
    // Without a running game, its camera or its draw areas there is nothing to aim at. The empty
    // script leaves the board undrawn, and the benchmark then reports that the results were not
    // reached.
    if (!game || !camera || !game->m_cDrawAreaManager) return touches;
    const auto& areas = game->m_cDrawAreaManager->m_cDrawAreas;
    auto screen = [camera](const eng::Vector3& world) {
        const eng::Vector3 s = camera->WorldToScreenPoint(world);
        return eng::Vector2(s.x, s.y);
    };
    auto anchor = [](const DrawArea& area, const std::string& name) -> const AnchorData* {
        for (const auto& ref : area.m_cAnchorsData) {
            if (ref && ref->Name() == name) return ref.Get();
        }
        return nullptr;
    };
    int64_t frame = from;
    // Drawing and draw areas are paired by index, up to the shorter of the two; a missing area is
    // skipped without shifting the later pairs.
    for (size_t i = 0; i < drawing.size() && i < areas.size(); ++i) {
        const DrawArea* area = areas[i].Get();
        if (!area) continue;
        for (const StageSimulator::Line& line : drawing[i]) {
            const AnchorData* a = anchor(*area, line.from);
            const AnchorData* b = anchor(*area, line.to);
            if (!a || !b) continue;
            const eng::Vector2 p = screen(a->Position()), q = screen(b->Position());
            touches.push_back({frame, eng::TouchPhase::Began, p});
            // The last step has k equal to kStrokeSteps, a fraction of 1, so the finger is already
            // on the target anchor when it lifts there one frame later.
            for (int k = 1; k <= kStrokeSteps; ++k)
                touches.push_back({frame + k, eng::TouchPhase::Moved,
                                   p + (q - p) * (static_cast<float>(k) / kStrokeSteps)});
            touches.push_back({frame + kStrokeSteps + 1, eng::TouchPhase::Ended, q});
            // Leaves one frame without a touch between strokes: a stroke begun at 150 ends at 167,
            // and the next begins at 169.
            frame += kStrokeSteps + 3;
        }
    }
    return touches;
}

void BM_GameFrameOffscreen720x1280(benchmark::State& state) {
    eng::Log::SetEchoToStderr(false);
    const bench::StageShape stage = bench::MostTrainsStage();
    eng::AssetPaths::SetAssetRoot(bench::AssetRoot());
    // Loaded before the context and the game are created, so a stage without a solution ends the
    // run early. The asset root has to be set by then.
    const std::optional<StageSimulator::Drawing> drawing = StageSolution::Load(stage.number);
    if (!drawing) {
        state.SkipWithError("the stage has no shipped solution");
        return;
    }
    std::string why;
    std::unique_ptr<eng::OffscreenContext> context = eng::OffscreenContext::Create(720, 1280, &why);
    if (!context) {
        state.SkipWithError(why.c_str());
        return;
    }
    eng::KeyValueStore store{std::filesystem::path(eng::KeyValueStore::kInMemory)};
    eng::PlayerPrefs::SetStore(&store);
    eng::PlayerPrefs::SetInt("STAGE_NUM", stage.number);
    // Stays -1 until the results screen is first seen, which is how the check after the run
    // recognises a play that never finished.
    int64_t resultFrame = -1;
    {
        // Declared in an inner scope so that the engine is destroyed while the context and the
        // store it uses still exist.
        const std::unique_ptr<eng::Engine> game = bench::BootOffscreenGame(*context);
        eng::Engine& engine = *game;
        std::vector<Touch> touches;
        size_t next = 0;
        std::vector<uint8_t> pixel;
        auto backend = context->backend();
        auto frame = [&] {
            // The number of the frame that the Step below will run; touches are injected ahead of
            // it so that this frame sees them.
            const int64_t now = engine.time().frameCount + 1;
            if (now == kStartTapFrame) {
                eng::GameObject* start = eng::GameObject::Find("StartButton");
                if (start) {
                    const eng::Vector2 at = eng::RectTransformUtility::GetScreenCenter(
                        *start->GetComponent<eng::RectTransform>());
                    // Replaces the script with a tap of two frames. It is over long before the
                    // strokes take the same list at frame 150.
                    touches = {{kStartTapFrame, eng::TouchPhase::Began, at},
                               {kStartTapFrame + 1, eng::TouchPhase::Ended, at}};
                    next = 0;
                }
            }
            if (now == kFirstStrokeFrame) {
                // Computed only now because the screen points depend on where the camera stands at
                // this moment. The first touch is due on this very frame and is injected just
                // below.
                touches = SolutionStrokes(*drawing, kFirstStrokeFrame);
                next = 0;
            }
            // Waits for an exact frame match, so an entry whose frame had already passed would
            // hold back everything after it.
            while (next < touches.size() && touches[next].frame == now) {
                eng::Input::InjectTouch(touches[next].phase, touches[next].at);
                ++next;
            }
            engine.Step();
            // Wait for the GPU (a one-pixel read) so the figure is whole frames, not queued ones.
            backend->ReadPixels(nullptr, 0, 0, 1, 1, pixel);
            if (resultFrame < 0 && GameFlowManager::Instance() &&
                GameFlowManager::Instance()->CurrentGameScene() == GameFlowManager::eGameScene::RESULT)
                resultFrame = engine.time().frameCount;
        };
        while (engine.time().frameCount < kFirstTimedFrame - 1) frame();
        for (auto _ : state) frame();
    }
    eng::PlayerPrefs::SetStore(nullptr);
    // A play that stalls would time the wrong scenes, so its figure is reported as an error.
    if (resultFrame < 0) state.SkipWithError("the play did not reach the results");
    state.counters["stage"] = stage.number;
    state.counters["result_frame"] = static_cast<double>(resultFrame);
    // A rate counter divides by the measured time: 1001 iterations in 4.004 s give 250 fps.
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
// The count is fixed at 1200 - 200 + 1 = 1001 iterations, so each run covers the same stretch of
// the play. Real time is used because waiting for the GPU need not show up as CPU time.
BENCHMARK(BM_GameFrameOffscreen720x1280)
    ->Iterations(kLastTimedFrame - kFirstTimedFrame + 1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
