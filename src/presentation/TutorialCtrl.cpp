/*
 * Runs two kinds of drawing hint over objects looked up by name. The general hint is driven by
 * code: Update grows the line slider in a loop while coroutines fade the pop-up and the line. The
 * dedicated hint is driven by animator triggers and placed once, from the screen's shape and the
 * top view. Both share the draw image and the showTutorial_ flag. InitSetting must have run before
 * the general hint starts or ends; the dedicated start runs it itself.
 */
#include "src/presentation/TutorialCtrl.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/platform/Screen.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "src/presentation/CameraControl.h"

namespace {

constexpr const char* kNotReady = "初期化が完了していません。";

eng::Animator* AnimatorOf(const eng::Ref<eng::GameObject>& object) {
    return object ? object->GetComponent<eng::Animator>() : nullptr;
}

void Trigger(const eng::Ref<eng::GameObject>& object, const std::string& trigger) {
    if (eng::Animator* anim = AnimatorOf(object)) anim->SetTrigger(trigger);
}

void Untrigger(const eng::Ref<eng::GameObject>& object, const std::string& trigger) {
    if (eng::Animator* anim = AnimatorOf(object)) anim->ResetTrigger(trigger);
}

// "S" + stage number + suffix: the names of the dedicated lines and their triggers.
std::string StageName(TutorialCtrl::StageList stage, std::string_view suffix) {
    std::string name(1, 'S');
    // One character, so this holds for single-digit stages: Stage2 with "Flg" gives "S2Flg".
    name += static_cast<char>('0' + static_cast<int>(stage));
    name.append(suffix);
    return name;
}

}  // namespace

eng::GameObject* TutorialCtrl::FindObject(const std::string& name) const {
    // The hint's own objects first: the names are plain enough to occur elsewhere.
    if (eng::Transform* own = transform()->FindDeep(name)) return own->gameObject();
    return eng::GameObject::Find(name);
}

void TutorialCtrl::InitSetting() {
    lineObj = FindObject("Line");
    popObj = FindObject("Popup");
    dedicatedFinger = FindObject("DedicatedFinger");
    dedicatedDraw = FindObject("DrawImage");
    lineCanvasGroup = lineObj ? lineObj->GetComponent<eng::CanvasGroup>() : nullptr;
    popCanvasGroup = popObj ? popObj->GetComponent<eng::CanvasGroup>() : nullptr;
    line = lineObj ? lineObj->GetComponent<eng::Slider>() : nullptr;
    eng::Transform* words = popObj ? popObj->transform()->Find("Text") : nullptr;
    popText = words ? words->gameObject()->GetComponent<eng::Text>() : nullptr;
    // Says that the lookups ran, not that they found anything; the references may be null, so each
    // use checks its own.
    initEnd_ = true;
}

void TutorialCtrl::SetLinesKept(bool kept) {
    // The words may be set before a hint has started, so the lookup is done here on demand.
    if (!initEnd_) InitSetting();
    if (eng::Text* words = popText.Get()) words->SetText(kept ? RedrawWords : DrawWords);
}

void TutorialCtrl::AccGeneralStartTutorial() {
    if (!initEnd_) {
        eng::Log::Error(kNotReady);
        return;
    }
    showTutorial_ = true;
    if (line) line->SetValue(0.0f);
    _sDelay = _eDelay = _length = _acce = 0.0f;
    _startFlg = true;
    // Both flags are settled before the routines start: with _fadeOutFlg still up from the last
    // end, FadeInCol would jump to full alpha in its first step and quit.
    _fadeInFlg = true;
    _fadeOutFlg = false;
    StartRoutine(FadeInCol(popCanvasGroup, 0.5f));
    StartRoutine(FadeInCol(lineCanvasGroup, 0.5f));
    Trigger(dedicatedDraw, "StartFlg");
    // Takes back an EndFlg left set by an earlier end, so it does not compete with the new
    // StartFlg.
    Untrigger(dedicatedDraw, "EndFlg");
}

void TutorialCtrl::Update() {
    if (!_startFlg || _fadeOutFlg) return;
    const float dt = eng::Time::DeltaTime();
    _sDelay += dt;
    // With the defaults this waits 0.5 + 3.0 - 0 = 3.5 s. The restart below zeroes _sDelay, so
    // every round of the loop waits again.
    if (_sDelay < _startDelay + _fadeInSecond - _startSecond) return;
    // Counted per frame, not per second: the designers tuned it that way.
    _length += _animSpd * _acce;
    // Raised after use, so the first frame adds nothing. With the defaults the length after n
    // frames is 0.001125 * n * (n - 1): 0.979 at frame 30 and 1.046 at frame 31, where the hold
    // begins.
    _acce += _accSpeed;
    if (_length > 1.0f) {
        // The hold is timed in seconds, unlike the growth, and _length goes on rising past 1
        // meanwhile.
        _eDelay += dt;
        if (_eDelay >= _endDelay) {
            _length = _acce = _sDelay = _eDelay = 0.0f;
            if (line) line->SetValue(0.0f);
        } else if (line) {
            line->SetValue(_length);
        }
    } else if (line) {
        line->SetValue(_length);
    }
}

void TutorialCtrl::GeneralEndTutorial() {
    if (!initEnd_) {
        eng::Log::Error(kNotReady);
        return;
    }
    _sDelay = _eDelay = 0.0f;
    _startFlg = false;
    showTutorial_ = false;
    // Lowered before the fades start, since FadeOutCol quits in its first step while it is up.
    _fadeInFlg = false;
    _fadeOutFlg = true;
    StartRoutine(FadeOutCol(popCanvasGroup, 0.5f));
    StartRoutine(FadeOutCol(lineCanvasGroup, 0.5f));
    Trigger(dedicatedDraw, "EndFlg");
}

eng::Routine TutorialCtrl::FadeInCol(eng::Ref<eng::CanvasGroup> group, float inSecond) {
    // A hint without this canvas group simply has no fade. The loop tests the group again after
    // each wait, as it may have gone between frames.
    if (!group) co_return;
    float a = group->alpha();
    float t = 0.0f;
    while (group && group->alpha() < 1.0f) {
        t += eng::Time::DeltaTime();
        // The elapsed time is added every frame, so the fade speeds up as it goes.
        a += t / inSecond;
        group->SetAlpha(std::min(a, 1.0f));
        // GeneralEndTutorial raises this flag; stopping here keeps the two fades from pulling the
        // alpha in opposite directions.
        if (_fadeOutFlg) {
            group->SetAlpha(1.0f);
            co_return;
        }
        co_await eng::NextFrame{};
    }
}

eng::Routine TutorialCtrl::FadeOutCol(eng::Ref<eng::CanvasGroup> group, float outSecond) {
    if (!group) co_return;
    float a = group->alpha();
    float t = 0.0f;
    while (group && group->alpha() > 0.0f) {
        t += eng::Time::DeltaTime();
        a -= t / outSecond;
        group->SetAlpha(std::max(a, 0.0f));
        std::string message = group->gameObject()->name();
        message.append(" : ").append(std::to_string(group->alpha()));
        eng::Log::Info(message);
        // The counterpart of the check in FadeInCol: a general start during this fade ends it at
        // zero.
        if (_fadeInFlg) {
            group->SetAlpha(0.0f);
            co_return;
        }
        co_await eng::NextFrame{};
    }
}

void TutorialCtrl::DedicatedStartTutorial(StageList stageList) {
    InitSetting();
    showTutorial_ = true;
    // The line differs by stage, so it is found on each start and kept for DedicatedEndTutorial to
    // trigger.
    dedicatedLine = FindObject(StageName(stageList, "Line"));
    Trigger(dedicatedFinger, StageName(stageList, "Flg"));
    Trigger(dedicatedLine, StageName(stageList, "Flg"));
    Trigger(dedicatedDraw, "StartFlg");
    Untrigger(dedicatedDraw, "EndFlg");
    SetPosition(stageList);
}

void TutorialCtrl::DedicatedEndTutorial() {
    showTutorial_ = false;
    Trigger(dedicatedFinger, "EndFlg");
    Trigger(dedicatedLine, "EndFlg");
    Trigger(dedicatedDraw, "EndFlg");
}

void TutorialCtrl::SetPosition(StageList stageValue) {
    eng::GameObject* node = FindObject("DedicatedTutorial");
    eng::GameObject* rig = eng::GameObject::Find(CameraControl::ObjectName);
    const CameraControl* camera = rig ? rig->GetComponent<CameraControl>() : nullptr;
    if (eng::GameObject* draw = FindObject("DrawImagePrefab"))
        draw->transform()->SetLocalPosition(eng::Vector3(0, _drawPos, 0));
    if (!node) return;

    const int width = eng::Screen::Width();
    // A surface without a size yet counts as landscape: no offset.
    const float ratio =
        width > 0 ? static_cast<float>(eng::Screen::Height()) / static_cast<float>(width) : 0.0f;
    // 1920 by 1080 gives 0.56 and "NULL", which has no row in Offset; 1080 by 1920 gives 1.78 and
    // "1"; 1080 by 2160 gives 2.0 and "2".
    const char* key = nullptr;
    if (ratio >= 2.0f) {
        node->transform()->SetLocalScale(eng::Vector3(0.8f, 0.8f, 0.0f));
        key = "2";
    } else {
        key = ratio >= 1.0f ? "1" : "NULL";
    }
    // In double precision: a single-precision 2.1 lies just below it.
    if (static_cast<double>(ratio) >= 2.1) {
        // Comes after the 2.0 case, which such a screen also meets, and replaces its scale and
        // key: 1080 by 2340 gives 2.17 and ends here.
        node->transform()->SetLocalScale(eng::Vector3(0.75f, 0.75f, 0.0f));
        key = "2.1";
    }
    // Without a camera the offset counts from the origin. Only x and y are used; z is set to 0.
    const eng::Vector3 top = camera ? camera->GetCameraPos(CameraControl::eViewType::Top) : eng::Vector3(0);
    const eng::Vector3 p = top + Offset(stageValue, key);
    node->transform()->SetLocalPosition(eng::Vector3(p.x, p.y, 0.0f));
}

eng::Vector3 TutorialCtrl::Offset(StageList stageValue, const std::string& key) {
    struct Row {
        const char* key;
        std::array<eng::Vector2, 4> offsets;
    };
    static const std::array<Row, 3> kTable = {{
        {"1", {{{-7, -15}, {25, -10}, {20, 47}, {-35, 45}}}},
        {"2", {{{16, 18}, {40, 20}, {40, 67}, {-5, 65}}}},
        {"2.1", {{{23, 35}, {45, 35}, {43, 78}, {3, 73}}}},
    }};
    const int stage = static_cast<int>(stageValue);
    // Keeps the index below within the four columns, even for a value cast to StageList from
    // outside its range.
    if (stage < 1 || stage > 4) return eng::Vector3(0);
    for (const Row& row : kTable) {
        // Compares the text, as key is a std::string. Stage3 with "2.1" takes column 2 of the last
        // row, (43, 78).
        if (key == row.key) {
            const eng::Vector2 o = row.offsets[static_cast<size_t>(stage - 1)];
            return eng::Vector3(o.x, o.y, 0.0f);
        }
    }
    return eng::Vector3(0);
}
