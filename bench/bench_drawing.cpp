// Goal: DrawAreaManagerUpdate under 20 us per frame while a finger draws across a 2 x 2
// draw area of a shipped stage (ray cast from a perspective camera included).
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>

#include "bench/BenchStage.h"
#include "engine/core/Core.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/storage/AssetPaths.h"
#include "engine/storage/PlayerPrefs.h"
#include "src/board/BoardTemplates.h"
#include "src/board/StageManager.h"
#include "src/drawing/DrawAreaManager.h"
#include "src/drawing/DrawAreaTemplates.h"
#include "src/drawing/InputManager.h"

namespace {

// The board comes first, then the tagged camera, then the manager, because each later step reads
// positions or anchors from the earlier ones.
void BM_DrawAreaManagerUpdate(benchmark::State& state) {
    eng::Engine engine;
    bench::StartStageEngine(engine, 9);  // a 2 x 2 two-slot area in a 7 x 9 board
    DrawAreaTemplates::Register();

    eng::GameObject* root = bench::CreateStageRoot();
    StageManager* board =
        bench::BuildBoard(root, eng::GameObject::Create("Panels", root->transform())->transform());
    eng::GameObject::Create("InputManager")->AddComponent<InputManager>();

    // Midpoint of two opposite corner tiles, so the camera aims at the middle whatever the board's
    // size.
    const eng::Vector3 centre =
        (board->GetData(0, 0)->transform()->position() +
         board->GetData(board->MapWidth() - 1, board->MapHeight() - 1)->transform()->position()) *
        0.5f;
    eng::GameObject* cameraObject = eng::GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<eng::Camera>();
    cameraObject->transform()->SetPosition(centre + eng::Vector3(0, 130, -60));
    cameraObject->transform()->LookAt(centre);

    auto* manager = eng::GameObject::Create("DrawAreaManager")->AddComponent<DrawAreaManager>();
    // The manager needs the panel parent and the board's anchor array before AnchorSetting; the
    // frames stepped afterwards let the area settle before its anchors are read.
    manager->m_cPanelParent = board->m_cPanelParent;
    manager->InitSetting({}, {});
    manager->DrawAreaAnchorSetting(board->GetDrawAreaAnchorsArray());
    manager->AnchorSetting();
    engine.StepFrames(8);
    DrawArea* area = manager->m_cDrawAreas.at(0).Get();
    // An unknown name falls back to the area's own position, so a renamed anchor shows up as a low
    // line count and not as a crash.
    auto anchorAt = [area](const char* name) {
        for (const auto& anchor : area->m_cAnchorsData) {
            if (anchor->Name() == name) return anchor->Position();
        }
        return area->transform()->position();
    };
    const eng::Vector3 from = anchorAt("Anchor_L0");
    const eng::Vector3 to = anchorAt("Anchor_R1");
    auto screen = [camera](const eng::Vector3& world) {
        const eng::Vector3 s = camera->WorldToScreenPoint(world);
        return eng::Vector2(s.x, s.y);
    };

    // 60-frame strokes from L0 to R1 with a sideways wave, over and over.
    constexpr int kStroke = 60;
    int64_t frame = 0;
    int64_t lines = 0;
    for (auto _ : state) {
        // Injecting the touch and stepping the engine stay off the clock; only the explicit
        // manager call below is measured.
        state.PauseTiming();
        const int step = static_cast<int>(frame % kStroke);
        // Dividing by 59 makes t run from 0 to exactly 1: step 15 gives t = 0.254 and a sideways
        // offset of about 4.0, the top of the wave.
        const float t = static_cast<float>(step) / (kStroke - 1);
        const eng::Vector3 wave(0, 0, 4.0f * std::sin(t * 6.2832f));
        // The first and last steps use the anchor positions themselves, without the wave, so that
        // the stroke starts and ends right on its anchors.
        const eng::Vector3 at = step == 0 ? from : step == kStroke - 1 ? to : from + (to - from) * t + wave;
        const eng::TouchPhase phase = step == 0             ? eng::TouchPhase::Began
                                      : step == kStroke - 1 ? eng::TouchPhase::Ended
                                                            : eng::TouchPhase::Moved;
        eng::Input::InjectTouch(phase, screen(at));
        engine.Step();
        state.ResumeTiming();
        manager->DrawAreaManagerUpdate();
        ++frame;
        // Checked after the manager has handled the Ended touch, since the line gets its end
        // anchor and status no earlier than that.
        if (step == kStroke - 1) {
            for (const auto& line : area->_DrawLineArray) {
                if (line._DrawStatus == DrawArea::LineData::DrawStatus::EndDraw &&
                    line._AnchorNameEnd == "Anchor_R1")
                    ++lines;
            }
        }
    }
    // Every stroke must finish its line, or the figure would not be of drawing.
    state.counters["strokes"] = static_cast<double>(frame / kStroke);
    // Compare this with the strokes counter, whose whole-number division leaves out a stroke cut
    // off by the end of the run: 150 frames count as 2.
    state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_DrawAreaManagerUpdate)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
