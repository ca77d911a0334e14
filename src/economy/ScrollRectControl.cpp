/*
 * Adds paging to a scroll view. Start derives the page positions, dragging and releasing choose a
 * target position, and SlideStep eases towards it from LateUpdate while the slide flag is set. The
 * drag and slide flags hand control between the finger and the easing, and the current page
 * changes by one at most per release.
 */
#include "src/economy/ScrollRectControl.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

constexpr float kSnapDistance = 0.009f;

std::string Text(const eng::Vector2& v) {
    char text[64];
    std::snprintf(text, sizeof text, "(%.3f, %.3f)", v.x, v.y);
    return text;
}

}  // namespace

void ScrollRectControl::Start() {
    _SlideContentList.clear();
    _PageInfoDic.clear();
    if (eng::GameObject* list = _ContentListObj.Get()) {
        for (eng::Transform* child : list->transform()->children())
            _SlideContentList.emplace_back(child->gameObject());
    }
    SetNormalizedPosition(eng::Vector2(0, 0));
    const int pages = static_cast<int>(_SlideContentList.size());
    // A single page (or none) has nowhere to go; 1 / 0 would scatter the pages.
    _MoveDistance = pages > 1 ? 1.0f / static_cast<float>(pages - 1) : 0.0f;
    // Three pages give a distance of 0.5 and positions 0, 0.5 and 1.
    for (int p = 0; p < pages; ++p) _PageInfoDic[p] = _MoveDistance * static_cast<float>(p);
}

void ScrollRectControl::SlideStep() {
    if (!_SlideFlag) return;
    eng::Vector2 position = normalizedPosition();
    if (position == _TargetPos) {
        _SlideFlag = false;
        return;
    }
    // At speed 10 and a 0.02 s frame, t is 0.2, so a slide from 0 to 0.5 goes to 0.1, then 0.18.
    // The cap at 1 keeps a long frame from overshooting.
    const float t = std::min(1.0f, SlideSpd * eng::Time::DeltaTime());
    position = position + (_TargetPos - position) * t;
    // Each step covers only a share of the way left, so the slide is ended by jumping the last
    // bit.
    if (glm::length(_TargetPos - position) < kSnapDistance) {
        position = _TargetPos;
        _SlideFlag = false;
    }
    SetNormalizedPosition(position);
}

void ScrollRectControl::LateUpdate() {
    SlideStep();
    const eng::Vector2 position = normalizedPosition();
    testpos = position.x;
    if (_DragFlag) {
        eng::Log::Info("pos:" + Text(position));
        for (const auto& [page, x] : _PageInfoDic) {
            // Aims at a page the strip is passing close to, without changing the current page.
            // OnEndDrag relies on this target when the strip is let go near the current page.
            if (x - _PageSwitchRange < position.x && position.x < x + _PageSwitchRange)
                _TargetPos = eng::Vector2(x, position.y);
        }
    }
    eng::ScrollRect::LateUpdate();
}

void ScrollRectControl::OnBeginDrag(eng::PointerEventData& eventData) {
    eng::ScrollRect::OnBeginDrag(eventData);
    _DragFlag = true;
    // Otherwise SlideStep would pull the strip against the finger.
    _SlideFlag = false;
}

void ScrollRectControl::OnEndDrag(eng::PointerEventData& eventData) {
    const float x = normalizedPosition().x;
    const float here = _MoveDistance * static_cast<float>(_CurrenPage);
    // With three pages and the current page 0, letting go at 0.3 aims at page 1, and so does
    // letting go at 1.0.
    if (x < here - _PageSwitchRange) {
        SetPageTargetPos(_CurrenPage - 1);
    } else if (x > here + _PageSwitchRange) {
        SetPageTargetPos(_CurrenPage + 1);
    }
    eng::ScrollRect::OnEndDrag(eventData);
    _DragFlag = false;
    _SlideFlag = true;
}

// Sets the target only; the slide starts when the caller raises the flag. Before Start has counted
// the pages the distance is 0, so any page aims at x 0.
void ScrollRectControl::SetPageTargetPos(int page) {
    eng::Log::Info("DispPage" + std::to_string(page));
    const int last = static_cast<int>(_SlideContentList.size()) - 1;
    _CurrenPage = page;
    if (page < 0) _CurrenPage = 0;
    // With three pages, page 5 becomes 2. Without pages, last is -1 and only the lower bound
    // applies.
    if (last >= 0 && page >= last) {
        _CurrenPage = last;
        eng::Log::Info("_CurrenPage計算後" + std::to_string(_CurrenPage));
    }
    _TargetPos = eng::Vector2(_MoveDistance * static_cast<float>(_CurrenPage), normalizedPosition().y);
    eng::Log::Info("_TargetPos" + Text(_TargetPos));
}

int ScrollRectControl::NearestPage(float x) const {
    int best = 0;
    float bestDistance = -1;
    for (const auto& [page, at] : _PageInfoDic) {
        const float d = std::abs(at - x);
        // The strict comparison gives a tie to the lower page: 0.25 between pages at 0 and 0.5
        // yields 0. Without pages the result is 0 too.
        if (bestDistance < 0 || d < bestDistance) {
            best = page;
            bestDistance = d;
        }
    }
    return best;
}

void ScrollRectControl::StopSlide() {
    _SlideFlag = false;
    StopMovement();
}

void ScrollRectControl::SlideToPage(int page) {
    SetPageTargetPos(page);
    _SlideFlag = true;
}
