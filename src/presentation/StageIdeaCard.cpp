/*
 * Runs a stage's idea card through Hidden, Waiting, Shown and Leaving, with clock_ restarted on
 * each change into the last three. StageStarted looks up the card, creates one image per focus
 * tile and enters Waiting; Update moves the state on and sets the alpha. LateUpdate then projects
 * the tiles to the screen and fits the rings to them. PutAway is the common exit for a tap and for
 * a started line, and it stores the stage as seen.
 */
#include "src/presentation/StageIdeaCard.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "engine/render/Camera.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "src/board/PanelData.h"
#include "src/board/StageManager.h"
#include "src/board/TileCatalogue.h"
#include "src/drawing/DrawArea.h"
#include "src/drawing/DrawAreaManager.h"

namespace {

// A ring this much wider than the tile it circles, so that it clears the anchors on its edges.
constexpr float kRingOverTile = 1.6f;

}  // namespace

// StageStarted calls this before it creates new images, so a retry does not stack a second set on
// the first.
void StageIdeaCard::ClearRings() {
    for (auto& ring : rings_) {
        if (ring) eng::Destroy(ring->gameObject());
    }
    rings_.clear();
}

void StageIdeaCard::StageStarted() {
    card_.reset();
    focus_.clear();
    ClearRings();
    // The state changes before the SetAlpha call because SetAlpha reads it to decide whether the
    // card takes touches.
    state_ = State::Hidden;
    SetAlpha(0.0f);

    StageManager* board = _StageManager.Get();
    if (!board) return;
    stage_ = board->PlayStageNumber;
    // Compares against the highest stage put away: with 7 stored, stages 5 and 7 stop here and
    // stage 8 goes on. Stage numbers of zero or below have no card.
    if (stage_ <= 0 || stage_ <= eng::PlayerPrefs::GetInt(SeenStageKey, 0)) return;
    StageIdeaData* table = StageIdeaData::GetInstance(StageIdeaData::TableName);
    const StageIdeaData::Param* card = table ? table->Find(board->PlayStageName) : nullptr;
    const TileCatalogue* catalogue = TileCatalogue::Shared();
    if (!card || !catalogue) return;
    card_ = *card;
    focus_ = StageIdeas::FocusOf(card->Idea, board->m_cMapData.m_cJsonData, *catalogue);

    if (_TitleText) _TitleText->SetText(card->Title);
    if (_BodyText) _BodyText->SetText(card->Text);
    if (_RingLayer) {
        for (size_t i = 0; i < focus_.size(); ++i) {
            eng::Image* ring = eng::UiBuilder::CreateImage("IdeaRing" + std::to_string(i), _RingLayer->transform(),
                                                           _RingSprite, eng::Vector2(10, 10));
            ring->SetRaycastTarget(false);
            ring->SetColor(_RingColor);
            rings_.emplace_back(ring);
        }
    }
    state_ = State::Waiting;
    clock_ = 0.0f;
    if (_CardObj) _CardObj->SetActive(true);
    SetAlpha(0.0f);
    // Placing the rings now also multiplies their colour by the zero alpha; they were created with
    // the full _RingColor.
    PlaceRings();
}

void StageIdeaCard::OnPushCard() {
    if (state_ == State::Shown && clock_ >= TapGuardSeconds) PutAway();
}

void StageIdeaCard::PutAway() {
    state_ = State::Leaving;
    clock_ = 0.0f;
    // The stored number only rises, so putting away the card of a lower stage cannot bring later
    // cards back.
    if (stage_ > eng::PlayerPrefs::GetInt(SeenStageKey, 0)) {
        eng::PlayerPrefs::SetInt(SeenStageKey, stage_);
        eng::PlayerPrefs::Save();
    }
}

bool StageIdeaCard::PlayerStartedDrawing() const {
    const DrawAreaManager* areas = _DrawAreaManager.Get();
    if (!areas) return false;
    if (areas->_IsAnchorTouch || areas->_AllConnectFlag) return true;
    return std::any_of(areas->m_cDrawAreas.begin(), areas->m_cDrawAreas.end(),
                       [](const eng::Ref<DrawArea>& area) { return area && area->IsConnect(); });
}

void StageIdeaCard::Update() {
    if (state_ == State::Hidden) return;
    clock_ += eng::Time::DeltaTime();
    switch (state_) {
        case State::Waiting:
            if (PlayerStartedDrawing()) {
                // A line begun during the delay counts as having seen the card: alpha_ is still 0,
                // so the next Update goes straight from Leaving to Hidden.
                PutAway();
            } else if (clock_ >= ShowDelaySeconds) {
                state_ = State::Shown;
                clock_ = 0.0f;
            }
            break;
        case State::Shown:
            SetAlpha(std::min(1.0f, clock_ / FadeSeconds));
            if (PlayerStartedDrawing()) PutAway();
            break;
        case State::Leaving:
            // Fades from the current alpha_, not from 1, so a card put away halfway through its
            // fade in does not flash. From 0.5 it takes 0.125 s.
            SetAlpha(std::max(0.0f, alpha_ - eng::Time::DeltaTime() / FadeSeconds));
            if (alpha_ <= 0.0f) {
                // The rings go with the card: nothing places them once it is hidden.
                state_ = State::Hidden;
                ClearRings();
                if (_CardObj) _CardObj->SetActive(false);
            }
            break;
        case State::Hidden:
            break;
    }
}

void StageIdeaCard::LateUpdate() {
    // Comes after Update, so the rings are drawn with this frame's clock_ and alpha_.
    if (state_ != State::Hidden) PlaceRings();
}

void StageIdeaCard::SetAlpha(float alpha) {
    alpha_ = alpha;
    if (_CardGroup) {
        _CardGroup->SetAlpha(alpha);
        _CardGroup->SetBlocksRaycasts(state_ == State::Shown);
    }
}

bool StageIdeaCard::FocusOnBoard(const StageIdeas::Focus& focus, eng::Vector3& centre, float& half) const {
    const StageManager* board = _StageManager.Get();
    if (!board) return false;
    // The bounds test has to come before the indexing, which takes the row (y) first and casts to
    // an unsigned type.
    const PanelData* tile = board->IsOnBoard(focus.cell.x, focus.cell.y) ? board->m_cPanels[static_cast<size_t>(focus.cell.y)][static_cast<size_t>(focus.cell.x)].Get() : nullptr;
    if (!tile) return false;
    const float cell = StageManager::_MAP_PANEL_SIZE;
    // From the placing (north-west) cell's centre to the middle of the whole tile.
    const float reach = static_cast<float>(focus.size - 1) * cell * 0.5f;
    eng::Vector3 local =
        StageManager::PanelLocalPosition(focus.cell.x, focus.cell.y, board->MapWidth(), board->MapHeight()) +
        eng::Vector3(reach, 0.0f, -reach);
    const eng::Transform* parent = tile->transform()->parent();
    centre = parent ? parent->TransformPoint(local) : local;
    half = static_cast<float>(focus.size) * cell * 0.5f;
    return true;
}

// A focus tile that cannot be found is skipped, so the result can be shorter than focus_ and later
// entries move up.
std::vector<StageIdeaCard::Ring> StageIdeaCard::Rings() const {
    std::vector<Ring> rings;
    const eng::Camera* camera = eng::Camera::main();
    if (!camera) return rings;
    for (const StageIdeas::Focus& focus : focus_) {
        eng::Vector3 centre;
        float half = 0.0f;
        if (!FocusOnBoard(focus, centre, half)) continue;
        const eng::Vector2 middle = eng::RectTransformUtility::WorldToScreenPoint(camera, centre);
        const eng::Vector2 west =
            eng::RectTransformUtility::WorldToScreenPoint(camera, centre - eng::Vector3(half, 0.0f, 0.0f));
        const eng::Vector2 east =
            eng::RectTransformUtility::WorldToScreenPoint(camera, centre + eng::Vector3(half, 0.0f, 0.0f));
        // Measuring between the projected west and east edges makes the ring follow the camera's
        // zoom: a tile 100 pixels across gets a ring of 160.
        rings.push_back({middle, glm::distance(west, east) * kRingOverTile});
    }
    return rings;
}

void StageIdeaCard::PlaceRings() {
    eng::RectTransform* layer = _RingLayer.Get();
    if (!layer) return;
    const std::vector<Ring> rings = Rings();
    eng::Camera* eventCamera = eng::RectTransformUtility::EventCameraFor(*layer);
    // A slow swell, brightest at its widest.
    const float phase = state_ == State::Shown
                            ? 0.5f - 0.5f * std::cos(clock_ / PulseSeconds * 2.0f * std::numbers::pi_v<float>)
                            : 0.0f;
    for (size_t i = 0; i < rings_.size(); ++i) {
        eng::Image* ring = rings_[i].Get();
        if (!ring) continue;
        // More images than placed tiles: the surplus is switched off, not destroyed, and can
        // return in a later frame.
        if (i >= rings.size()) {
            ring->gameObject()->SetActive(false);
            continue;
        }
        eng::Vector2 centre;
        eng::Vector2 edge;
        const Ring& r = rings[i];
        // Centre and a point on the rim are both converted from pixels to the layer's own units,
        // so the diameter below allows for the layer's scale. If either conversion fails the ring
        // is hidden for this frame.
        if (!eng::RectTransformUtility::ScreenPointToLocalPointInRectangle(*layer, r.screenCentre, eventCamera, centre) ||
            !eng::RectTransformUtility::ScreenPointToLocalPointInRectangle(
                *layer, r.screenCentre + eng::Vector2(r.screenDiameter * 0.5f, 0.0f), eventCamera, edge)) {
            ring->gameObject()->SetActive(false);
            continue;
        }
        ring->gameObject()->SetActive(true);
        const float diameter = 2.0f * glm::distance(centre, edge) * (1.0f + 0.12f * phase);
        eng::RectTransform* rect = ring->rectTransform();
        rect->SetAnchoredPosition(centre);
        rect->SetSizeDelta(eng::Vector2(diameter, diameter));
        eng::Vector4 colour = _RingColor;
        // Starts from _RingColor each frame, so the factors do not pile up. With an opaque
        // _RingColor and alpha_ 0.5, the ring's alpha runs from 0.325 to 0.5 over a pulse.
        colour.a *= alpha_ * (0.65f + 0.35f * phase);
        ring->SetColor(colour);
    }
}
