#pragma once

#include <optional>

#include "engine/core/Core.h"
#include "src/stagekit/StageSolution.h"

namespace eng {
class Button;
}

class DrawArea;
class MainGameManager;

// The hint button of the drawing phase: it draws the lines of the first unfinished draw
// area from the stage's shipped solution, stroke by stroke as a finger would. The first
// hint of a stage is free (kept across retries of that stage); each later one is paid by
// a rewarded advertisement watched to its end. Offline, the connection-error window
// answers instead.
class StageHintManager : public eng::Component {
public:
    // The stage whose free hint has been used.
    static constexpr const char* HintUsedStageKey = "HINT_USED_STAGE";
    // Game seconds one hinted line takes to draw.
    static constexpr float HintLineSeconds = 0.45f;

    eng::Ref<MainGameManager> _MainGameManager;
    eng::Ref<eng::GameObject> _HintButtonObj;  // shown while a hint can be given
    eng::Ref<eng::Button> _HintButton;
    eng::Ref<eng::GameObject> _AdMarkObj;  // the video badge: the next hint costs an advertisement
    bool _HintDrawing = false;
    bool _IsHintRewarded = false;

    void Update() override;

    void OnPushHintButton();
    // Whether the next hint of this stage is the free one.
    bool IsFreeHint() const;
    // The draw area the next hint draws (the first one not connected), or -1.
    int NextHintArea() const;
    // In the drawing phase, with a solution to give, not drawing a hint already.
    bool CanHint();
    // Draws the next hint now, paid or free; false when there is none to give.
    bool GiveHint();
    // Ends a hint being drawn, mid-stroke or between lines, and gives the finger back. A
    // new attempt calls it: nothing of the hint may land on the cleared board.
    void EndHint();

private:
    const StageSolution::Drawing* Solution();
    // The stage the board plays ("STAGE_NUM" clamped to the stages); 0 without a board.
    int PlayedStage() const;
    eng::Routine DrawHintRoutine(eng::Ref<DrawArea> area, StageSimulator::AreaLines lines);

    std::optional<StageSolution::Drawing> solution_;
    int solutionStage_ = 0;
};
