/*
 * Swaps the stage plate for a banner while the first stage of a pack is drawn. StageStarted undoes
 * what the last stage left, then decides whether to show. Hide, or Update once it sees
 * _AllConnectFlag, moves Shown to Leaving; Update then fades the group and at zero gives the plate
 * back.
 */
#include "src/presentation/StagePackBanner.h"

#include <algorithm>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "src/board/StageManager.h"
#include "src/board/StagePackData.h"
#include "src/drawing/DrawAreaManager.h"

void StagePackBanner::ShowPlate() {
    if (plateHidden_ && _PlateObj) _PlateObj->SetActive(true);
    plateHidden_ = false;
}

void StagePackBanner::StageStarted() {
    state_ = State::Hidden;
    SetAlpha(0.0f);
    if (_BannerObj) _BannerObj->SetActive(false);
    // Done before the early return, so a stage without a banner gets its plate back even if the
    // last banner was cut short.
    ShowPlate();
    const StageManager* board = _StageManager.Get();
    const StagePackData::Param* pack = board ? StagePackData::Of(board->PlayStageNumber) : nullptr;
    if (!pack || pack->FirstStage != board->PlayStageNumber) return;
    if (_TitleText) _TitleText->SetText(pack->Title);
    if (_SubtitleText) _SubtitleText->SetText(pack->Subtitle);
    state_ = State::Shown;
    if (_BannerObj) _BannerObj->SetActive(true);
    SetAlpha(1.0f);
    // A plate that was already off is not recorded, so ShowPlate leaves it off.
    if (_PlateObj && _PlateObj->activeSelf()) {
        _PlateObj->SetActive(false);
        plateHidden_ = true;
    }
}

void StagePackBanner::Hide() {
    if (state_ == State::Shown) state_ = State::Leaving;
}

void StagePackBanner::Update() {
    if (state_ == State::Shown) {
        const DrawAreaManager* areas = _DrawAreaManager.Get();
        if (areas && areas->_AllConnectFlag) state_ = State::Leaving;
    }
    if (state_ != State::Leaving) return;
    // A 0.03 s frame takes off 0.1, so a full fade lasts ten such frames.
    SetAlpha(std::max(0.0f, alpha_ - eng::Time::DeltaTime() / FadeSeconds));
    if (alpha_ <= 0.0f) {
        state_ = State::Hidden;
        if (_BannerObj) _BannerObj->SetActive(false);
        ShowPlate();
    }
}

void StagePackBanner::SetAlpha(float alpha) {
    alpha_ = alpha;
    if (_BannerGroup) _BannerGroup->SetAlpha(alpha);
}
