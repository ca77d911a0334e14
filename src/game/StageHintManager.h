#pragma once

#include <memory>
#include <optional>

#include "engine/core/Core.h"
#include "src/stagekit/StageSolution.h"

namespace eng {
class Button;
struct Sprite;
}  // namespace eng

class DrawArea;
class MainGameManager;

// The hint button of the drawing phase. A press rings the two anchors of one line of the
// stage's shipped solution that is not drawn yet and ghosts its path faintly, for the
// player to draw; the next press draws that line, stroke by stroke as a finger would. A
// line that would leave every draw area connected is never drawn, only ringed, so the
// trains never set off without the player. The first press of a stage is free (kept
// across retries of that stage); each later one is paid by a rewarded advertisement
// watched to its end. Offline, the connection-error window answers instead.
class StageHintManager : public eng::Component {
public:
    // The stage whose free hint has been used.
    static constexpr const char* HintUsedStageKey = "HINT_USED_STAGE";
    // Game seconds one hinted line takes to draw.
    static constexpr float HintLineSeconds = 0.45f;

    // One line of the solution: its draw area and its place in that area's lines.
    struct HintLine {
        size_t area = 0;
        size_t line = 0;
        bool operator==(const HintLine&) const = default;
    };
    enum class eHintStep { None, Ring, Draw };

    eng::Ref<MainGameManager> _MainGameManager;
    eng::Ref<eng::GameObject> _HintButtonObj;  // shown while a hint can be given
    eng::Ref<eng::Button> _HintButton;
    eng::Ref<eng::GameObject> _AdMarkObj;  // the video badge: the next hint costs an advertisement
    std::shared_ptr<eng::Sprite> _RingSprite;
    bool _HintDrawing = false;
    bool _IsHintRewarded = false;

    void Update() override;

    void OnPushHintButton();
    // Whether the next hint of this stage is the free one.
    bool IsFreeHint() const;
    // What the next press gives, and for which line (set unless None).
    eHintStep NextStep(HintLine& line);
    // In the drawing phase, with something to give, not drawing a hint already.
    bool CanHint();
    // Gives the next hint now, paid or free; false when there is none to give.
    bool GiveHint();
    // Ends a hint being drawn, mid-stroke, and gives the finger back. A new attempt calls
    // it: nothing of the hint may land on the cleared board.
    void EndHint();
    // The line whose anchors are ringed now, if any.
    std::optional<HintLine> RingedLine() const;

private:
    const StageSolution::Drawing* Solution();
    // The stage the board plays ("STAGE_NUM" clamped to the stages); 0 without a board.
    int PlayedStage() const;
    DrawArea* AreaOf(const HintLine& line) const;
    const StageSimulator::Line* SolutionLine(const HintLine& line);
    bool IsMissing(const HintLine& line);
    // Whether drawing the line (after making room for it) leaves every area connected.
    bool WouldConnectEverything(const HintLine& line);
    void ShowRings(const HintLine& line);
    void HideRings();
    eng::Routine DrawHintRoutine(eng::Ref<DrawArea> area, StageSimulator::Line line);

    std::optional<StageSolution::Drawing> solution_;
    int solutionStage_ = -1;
    std::optional<HintLine> ringed_;
    eng::Ref<eng::GameObject> marks_;
    float pulse_ = 0.0f;
};
