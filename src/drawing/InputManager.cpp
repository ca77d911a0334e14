/*
 * Polls the engine's first touch once a frame and derives the rest in a fixed order: CalcTouch
 * sets the frame's flags and feeds the position ring, CalcState classifies the gesture, and
 * RecordSpeed measures the latest step. The later two read what CalcTouch has just written, so the
 * order must stay.
 */
#include "src/drawing/InputManager.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "src/drawing/ScreenAspect.h"

eng::Ref<InputManager> InputManager::instance_;

void InputManager::Awake() {
    if (!instance_) instance_ = this;
    eng::Input::SetMultiTouchEnabled(false);
}

void InputManager::Start() {
    // The border is set in design pixels; a finger on a larger screen travels further.
    m_fFlickBorderDistance = _FLICK_BORDER_DISTANCE * ScreenAspect::InverseAspectRating().x;
    m_iCurrentPosData = 0;
    m_iSetPosDataCount = 0;
    m_fTouchDistance = 0.0f;
    m_fTouchTimer = 0.0f;
    m_eCurrentState = STATE::None;
    m_ePrevState = STATE::None;
    m_vTouchPos.fill(eng::Vector2(0, 0));
    m_bIsSetPosData.fill(false);
}

void InputManager::Update() {
    CalcTouch();
    CalcState();
    RecordSpeed();
}

void InputManager::OnDestroy() {
    if (instance_ == this) instance_.Reset();
}

eng::Vector2 InputManager::GetPosData(int k) const {
    k = std::clamp(k, 0, _TOUCH_DATA_MAX - 1);
    // m_iCurrentPosData is the next slot to write, so the latest position lies one before it. The
    // second modulo lifts negative remainders: with the next slot 0 and k = 0, -1 becomes 3.
    const int index = ((m_iCurrentPosData - 1 - k) % _TOUCH_DATA_MAX + _TOUCH_DATA_MAX) % _TOUCH_DATA_MAX;
    return m_vTouchPos[static_cast<size_t>(index)];
}

eng::Vector3 InputManager::GetTouchWorldPos(const eng::Rect& rect) const {
    eng::Vector2 screen = GetTouchScreenPos();
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // requires.
    screen.x = std::clamp(screen.x, rect.x, std::max(rect.x, rect.width));
    screen.y = std::clamp(screen.y, rect.y, std::max(rect.y, rect.height));
    eng::Camera* camera = eng::Camera::main();
    if (!camera) {
        eng::Log::Error("メインカメラが見つかりません。");
        return eng::Vector3(0, 0, 0);
    }
    const float depth = camera->transform()->position().z;
    return camera->ScreenToWorldPoint(eng::Vector3(screen, depth));
}

eng::Vector3 InputManager::GetTouchWorldPos() const {
    return GetTouchWorldPos(
        eng::Rect{0, 0, static_cast<float>(eng::Screen::Width()), static_cast<float>(eng::Screen::Height())});
}

void InputManager::CalcTouch() {
    isTouchDown_ = false;
    isTouch_ = false;
    isTouchUp_ = false;
    if (eng::Input::touchCount() <= 0) return;

    const eng::Touch touch = eng::Input::GetTouch(0);
    switch (touch.phase) {
        case eng::TouchPhase::Began:
            isTouchDown_ = true;
            isTouch_ = true;
            break;
        case eng::TouchPhase::Moved:
        case eng::TouchPhase::Stationary:
            isTouch_ = true;
            break;
        case eng::TouchPhase::Ended:
        case eng::TouchPhase::Canceled:
            // The lift position does not enter the ring, so the latest entry is still that of the
            // last held frame. Clearing the count makes the next touch record a new start.
            isTouchUp_ = true;
            ClearPosData();
            return;
    }
    SetPosData(touch.position);
}

void InputManager::SetPosData(const eng::Vector2& position) {
    if (m_iSetPosDataCount == 0) touchStartPos_ = position;
    touchCurrentPos_ = position;
    m_vTouchPos[static_cast<size_t>(m_iCurrentPosData)] = position;
    m_bIsSetPosData[static_cast<size_t>(m_iCurrentPosData)] = true;
    m_iCurrentPosData = (m_iCurrentPosData + 1) % _TOUCH_DATA_MAX;
    ++m_iSetPosDataCount;
}

void InputManager::ClearPosData() {
    // The positions stay readable; only their marks go.
    m_iSetPosDataCount = 0;
    m_bIsSetPosData.fill(false);
}

void InputManager::CalcState() {
    const eng::Vector2 movement = GetPosData(0) - touchStartPos_;
    STATE next = STATE::None;
    if (isTouch_) {
        // The distance keeps its maximum, so a finger that returns to its start does not fall back
        // from Flick to Tap.
        m_fTouchDistance = std::max(m_fTouchDistance, glm::length(movement));
        m_fTouchTimer += eng::Time::DeltaTime();
        // Time is tested first: a touch held for the border time becomes a Swipe even if it was a
        // Flick until then.
        if (m_fTouchTimer >= m_fFlickBorderTime) {
            next = STATE::Swipe;
        } else if (m_fTouchDistance >= m_fFlickBorderDistance) {
            next = STATE::Flick;
        } else {
            next = STATE::Tap;
        }
        flickVect_ = VECT::None;
    } else {
        m_fTouchDistance = 0.0f;
        m_fTouchTimer = 0.0f;
        // m_eCurrentState still holds the previous frame's gesture here, so the direction must be
        // taken before the update below. It lasts one frame, as the next one finds None.
        flickVect_ = m_eCurrentState == STATE::Flick ? FlickDirection(movement) : VECT::None;
    }
    // The second test lets the previous state catch up. Lifting after a steady Tap leaves None
    // with Tap behind it, so GetState still reports Tap; one frame later both are None.
    if (next != m_eCurrentState || next != m_ePrevState) {
        m_ePrevState = m_eCurrentState;
        m_eCurrentState = next;
    }
}

void InputManager::RecordSpeed() {
    // On the first frame the second-latest position belongs to an earlier touch, so the speed
    // starts at zero. After the lift the last value stays readable; it is design pixels per frame,
    // not per second.
    if (isTouchDown_) {
        m_vFlickSpeed = eng::Vector2(0, 0);
    } else if (isTouch_) {
        m_vFlickSpeed = (GetPosData(0) - GetPosData(1)) * ScreenAspect::AspectRating();
    }
}

InputManager::VECT InputManager::FlickDirection(const eng::Vector2& movement) {
    // Signed angle from the movement to the screen's up, counter-clockwise positive:
    // a movement to the right is +90.
    const float angle = glm::degrees(std::atan2(movement.x, movement.y));
    // Exact diagonals go to the vertical directions: 45 and -45 are Up, 135 and -135 are Down.
    if (angle >= -45.0f && angle <= 45.0f) return VECT::Up;
    if (angle > 45.0f && angle < 135.0f) return VECT::Right;
    if (angle > -135.0f && angle < -45.0f) return VECT::Left;
    return VECT::Down;
}

bool InputManager::IsNewTouch() {
    if (const InputManager* input = Instance()) return input->IsTouchDown();
    if (eng::Input::GetMouseButtonDown(0)) return true;
    for (int i = 0; i < eng::Input::touchCount(); ++i) {
        if (eng::Input::GetTouch(i).phase == eng::TouchPhase::Began) return true;
    }
    return false;
}
