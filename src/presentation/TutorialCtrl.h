#pragma once

#include <string>

#include "engine/core/Core.h"

namespace eng {
class CanvasGroup;
class Slider;
class Text;
}  // namespace eng

// The drawing hint. The general one fades in a pop-up and a line that grows with
// acceleration, holds, empties and starts over; the dedicated ones (stages 1 to 4) play
// a finger and a line drawn for that stage's board, placed from the top view.
class TutorialCtrl : public eng::Component {
public:
    enum class StageList { Stage1 = 1, Stage2 = 2, Stage3 = 3, Stage4 = 4 };

    float _animSpd = 0.015f;
    float _accSpeed = 0.15f;
    float _startDelay = 0.5f;
    float _endDelay = 0.5f;
    float _fadeInSecond = 3.0f;
    float _startSecond = 0.0f;
    float _drawPos = 100.0f;
    eng::Ref<eng::GameObject> popObj;
    eng::Ref<eng::GameObject> lineObj;
    eng::Ref<eng::GameObject> dedicatedLine;
    eng::Ref<eng::GameObject> dedicatedFinger;
    eng::Ref<eng::GameObject> dedicatedDraw;
    eng::Ref<eng::CanvasGroup> popCanvasGroup;
    eng::Ref<eng::CanvasGroup> lineCanvasGroup;
    eng::Ref<eng::Slider> line;
    eng::Ref<eng::Text> popText;  // the pop-up's words
    bool _startFlg = false;
    float _length = 0.0f;
    float _acce = 0.0f;
    bool _fadeInFlg = false;
    bool _fadeOutFlg = false;
    float _sDelay = 0.0f;
    float _eDelay = 0.0f;

    bool _InitEndFlg() const { return initEnd_; }
    bool _ShowTutorialFlg() const { return showTutorial_; }

    void InitSetting();
    void AccGeneralStartTutorial();
    void GeneralEndTutorial();
    void DedicatedStartTutorial(StageList stageList);
    void DedicatedEndTutorial();
    // The general hint's words: how to draw, or, with a whole drawing kept on the board
    // (a retry keeps the lines that lost), how to change it.
    static constexpr const char* DrawWords = "Drag anchor to anchor\nto lay the rails";
    static constexpr const char* RedrawWords = "Tap a line to take it back,\nthen lay it another way";
    void SetLinesKept(bool kept);

    void Update() override;

    // The dedicated hint's offset from the top view position for a screen key ("1",
    // "2", "2.1"; anything else has none).
    static eng::Vector3 Offset(StageList stageValue, const std::string& key);

private:
    void SetPosition(StageList stageValue);
    eng::GameObject* FindObject(const std::string& name) const;
    eng::Routine FadeInCol(eng::Ref<eng::CanvasGroup> group, float inSecond);
    eng::Routine FadeOutCol(eng::Ref<eng::CanvasGroup> group, float outSecond);

    bool initEnd_ = false;
    bool showTutorial_ = false;
};
