#pragma once

#include <array>

#include "engine/core/Core.h"
#include "engine/ui/RectTransform.h"

// Reduces the touch screen to one finger: per frame, whether it went down, is down or
// went up, where it started and is now, its last four positions, and a gesture (tap,
// flick, swipe) with the flick's direction and speed. Not persistent; Instance is the
// first one created.
class InputManager : public eng::Component {
public:
    enum class STATE { None = 0, Tap = 1, Flick = 2, Swipe = 3 };
    enum class VECT { None = 0, Left = 1, Right = 2, Up = 3, Down = 4 };
    enum class RECORD { Now = 0, Prev = 1, MAX = 2 };

    static constexpr float _FLICK_BORDER_TIME = 0.5f;
    static constexpr float _FLICK_BORDER_DISTANCE = 5.0f;
    static constexpr int _TOUCH_DATA_MAX = 4;

    static InputManager* Instance() { return instance_.Get(); }

    float m_fFlickBorderTime = _FLICK_BORDER_TIME;
    // Screen pixels; rescaled to the screen on the first frame.
    float m_fFlickBorderDistance = _FLICK_BORDER_DISTANCE;
    std::array<eng::Vector2, _TOUCH_DATA_MAX> m_vTouchPos{};
    std::array<bool, _TOUCH_DATA_MAX> m_bIsSetPosData{};
    int m_iCurrentPosData = 0;
    int m_iSetPosDataCount = 0;
    float m_fTouchDistance = 0.0f;
    float m_fTouchTimer = 0.0f;
    STATE m_eCurrentState = STATE::None;
    STATE m_ePrevState = STATE::None;
    eng::Vector2 m_vFlickSpeed{0, 0};

    bool IsTouchDown() const { return isTouchDown_; }
    // A finger (or the mouse) went down this frame: the one-finger state when an
    // InputManager runs, the engine's touches otherwise. For "tap to go on" screens.
    static bool IsNewTouch();
    bool IsTouch() const { return isTouch_; }
    bool IsTouchUp() const { return isTouchUp_; }
    VECT FlickVect() const { return flickVect_; }
    eng::Vector2 FlickSpeed() const { return m_vFlickSpeed; }
    eng::Vector2 TouchStartPos() const { return touchStartPos_; }
    eng::Vector2 TouchCurrentPos() const { return touchCurrentPos_; }

    // The k-th latest position of the ring, k = 0 the latest (k is clamped to 0..3).
    eng::Vector2 GetPosData(int k) const;
    eng::Vector2 GetTouchScreenPos() const { return GetPosData(0); }
    // The latest position clamped to x in [rect.x, rect.width] and y in
    // [rect.y, rect.height], made a world point by the main camera at the camera's own
    // z as depth. Without a main camera: an error and (0, 0, 0).
    eng::Vector3 GetTouchWorldPos(const eng::Rect& rect) const;
    // The same over the whole screen.
    eng::Vector3 GetTouchWorldPos() const;
    // The current gesture, or the last frame's when there is none now.
    STATE GetState() const { return m_eCurrentState != STATE::None ? m_eCurrentState : m_ePrevState; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void CalcTouch();
    void SetPosData(const eng::Vector2& position);
    void ClearPosData();
    void CalcState();
    void RecordSpeed();
    static VECT FlickDirection(const eng::Vector2& movement);

    static eng::Ref<InputManager> instance_;
    bool isTouchDown_ = false;
    bool isTouch_ = false;
    bool isTouchUp_ = false;
    VECT flickVect_ = VECT::None;
    eng::Vector2 touchStartPos_{0, 0};
    eng::Vector2 touchCurrentPos_{0, 0};
};
