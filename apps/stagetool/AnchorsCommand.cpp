/*
 * Prints where each anchor of a stage's draw areas lies on the screen, for use in replay files.
 * The stage is run in a StageSimulator until the camera has settled in the top view, and that
 * camera then projects each anchor's world position to a screen point. Bad arguments return
 * kUsage; a stage that does not start, or a camera that is missing or elsewhere, returns kProblems
 * before any point is printed.
 */
#include <cmath>
#include <cstdio>
#include <string>

#include "apps/stagetool/StageTool.h"
#include "engine/core/Core.h"
#include "engine/render/Camera.h"
#include "src/board/StageManager.h"
#include "src/drawing/DrawArea.h"
#include "src/stagekit/StageSimulator.h"
#include "src/presentation/CameraControl.h"

namespace stagetool {

namespace {

// The camera's glide to the top view takes well under two seconds of game time.
constexpr int kGlideFrames = 150;

}  // namespace

int Anchors(const Invocation& invocation) {
    if (invocation.args.size() != 1) {
        std::fprintf(stderr, "usage: stagetool anchors [--assets DIR] StageNN\n");
        return kUsage;
    }
    const std::optional<int> number = StageSimulator::StageNumber(invocation.args[0]);
    if (!number) {
        std::fprintf(stderr, "stagetool anchors: '%s' is not a stage name like Stage07\n",
                     invocation.args[0].c_str());
        return kUsage;
    }
    // The engine's log is kept off stderr, which carries this command's own messages.
    eng::Log::SetEchoToStderr(false);
    StageSimulator sim(invocation.assets, *number);
    if (!sim.Ready()) {
        std::fprintf(stderr, "stagetool anchors: %s\n", sim.Error().c_str());
        return kProblems;
    }
    // The drawing phase has begun: the camera glides to the top view and stays there.
    sim.Step(kGlideFrames);
    const eng::Camera* camera = sim.Objects().camera.Get();
    const CameraControl* cameras = sim.Objects().cameraControl.Get();
    if (!camera || !cameras) {
        std::fprintf(stderr, "stagetool anchors: the main game has no camera\n");
        return kProblems;
    }
    const eng::Vector3 top = cameras->GetCameraPos(CameraControl::eViewType::Top);
    // Points projected in mid-glide would be wrong for a replay, so the position is compared with
    // the top view's own, with 0.05 units of slack for the end of the glide.
    if (glm::distance(camera->transform()->position(), top) > 0.05f) {
        std::fprintf(stderr, "stagetool anchors: the camera did not reach the top view\n");
        return kProblems;
    }
    const eng::Vector2 size = camera->targetSize();
    std::printf("# %s, top view at %.0f x %.0f; screen points from the bottom-left corner, as replay files take them\n",
                StageManager::StageName(*number).c_str(), size.x, size.y);
    // The index is printed from 1, and an area that is gone is skipped without renumbering the
    // rest: if the second of three is missing, the output has areas 1 and 3.
    for (size_t i = 0; i < sim.Areas().size(); ++i) {
        const StageSimulator::AreaInfo& info = sim.Areas()[i];
        const DrawArea* area = sim.Area(i);
        if (!area) continue;
        for (const auto& ref : area->m_cAnchorsData) {
            const AnchorData* anchor = ref.Get();
            if (!anchor) continue;
            const eng::Vector3 p = camera->WorldToScreenPoint(anchor->Position());
            // Points are rounded to whole pixels, so 359.6 is printed as 360.
            std::printf("area %zu (column %d, row %d, %d line%s) %s %ld %ld\n", i + 1, info.cell.x, info.cell.y,
                        info.slots, info.slots == 1 ? "" : "s", anchor->Name().c_str(), std::lround(p.x),
                        std::lround(p.y));
        }
    }
    return kOk;
}

}  // namespace stagetool
