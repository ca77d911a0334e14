#pragma once

#include <map>
#include <vector>

#include "engine/core/Core.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

// A horizontal scroll view that comes to rest on pages. The pages are the children of
// _ContentListObj (taken on the first frame), spread evenly over the normalised
// position: page p of n sits at p / (n - 1). Letting go past _PageSwitchRange from the
// current page slides to its neighbour; otherwise back to it.
class ScrollRectControl : public eng::ScrollRect {
public:
    eng::Ref<eng::GameObject> _ContentListObj;
    // Share of the remaining way to the target covered per second of game time.
    float SlideSpd = 10.0f;
    float _PageSwitchRange = 0.05f;

    bool CurrentDragFlag() const { return _DragFlag; }
    bool CurrentSlideFlag() const { return _SlideFlag; }
    int CurrenPage() const { return _CurrenPage; }
    void CurrenPage(int page) { _CurrenPage = page; }
    const std::vector<eng::Ref<eng::GameObject>>& SlideContentList() const { return _SlideContentList; }
    const std::map<int, float>& PageInfoDic() const { return _PageInfoDic; }
    float MoveDistance() const { return _MoveDistance; }
    eng::Vector2 TargetPos() const { return _TargetPos; }
    // The normalised x seen by the last frame.
    float testpos = 0.0f;

    // Aims the slide at the page, kept within the pages.
    void SetPageTargetPos(int page);
    // Aims at the page and slides there.
    void SlideToPage(int page);
    // Ends a slide or glide under way, so that the strip stays where code puts it.
    void StopSlide();
    // The page whose position is nearest to the normalised x.
    int NearestPage(float x) const;

    void Start() override;
    void LateUpdate() override;
    void OnBeginDrag(eng::PointerEventData& eventData) override;
    void OnEndDrag(eng::PointerEventData& eventData) override;

private:
    void SlideStep();

    bool _DragFlag = false;
    bool _SlideFlag = false;
    int _CurrenPage = 0;
    std::vector<eng::Ref<eng::GameObject>> _SlideContentList;
    eng::Vector2 _TargetPos{0, 0};
    float _MoveDistance = 0.0f;
    std::map<int, float> _PageInfoDic;
};
