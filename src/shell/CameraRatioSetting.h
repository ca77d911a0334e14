#pragma once

#include <string_view>

#include "engine/core/Core.h"
#include "engine/render/Camera.h"

class AspectScreenSetting;

// Fits every camera to the 9:16 design when it is created and at every change of the
// active scene: with bars (a smaller viewport) or by moving the camera. Persistent
// singleton; also the source of the pixel <-> design ratings that touch input uses.
class CameraRatioSetting : public eng::Component {
public:
    static constexpr std::string_view _NON_TUNING_LAYER = "NotTuning Camera";
    static constexpr float _BEST_WIDTH = 720.0f;
    static constexpr float _BEST_HEIGHT = 1280.0f;

    enum class TUNINGMODE { AspectFix = 0, FullScreen = 1 };
    enum class SCREENMATCHMODE { Width = 0, Height = 1, Expand = 2 };

    static eng::Ref<CameraRatioSetting> _Instance;
    static CameraRatioSetting* Instance() { return _Instance.Get(); }

    // Set before the object wakes (asset data).
    TUNINGMODE m_eAspectMode = TUNINGMODE::AspectFix;
    SCREENMATCHMODE m_eScreenMatchMode = SCREENMATCHMODE::Width;

    // Design pixels per screen pixel, and its inverse.
    eng::Vector2 AspectRating() const { return m_vAspectRating; }
    eng::Vector2 InverseAspectRating() const { return m_vInverseAspectRating; }
    AspectScreenSetting* GetAspectScreenSetting() const { return m_cAspectScreenSetting.Get(); }
    int NonTuningLayer() const { return m_iNonTuningLayer; }

    // Tunes every enabled camera that is not on the "NotTuning Camera" layer.
    void RatioSetting();
    // Bars at the sides (wider screens) or at the top and bottom (taller ones).
    static void TuningAspectFix(eng::Camera& camera);
    // Moves the camera by the factor of the match mode.
    void TuningFullScreen(eng::Camera& camera);
    // The factor TuningFullScreen multiplies the camera's position by.
    float FullScreenFactor() const;

    void Awake() override;
    void OnDestroy() override;

private:
    eng::Ref<AspectScreenSetting> m_cAspectScreenSetting;
    eng::Vector2 m_vAspectRating{1.0f, 1.0f};
    eng::Vector2 m_vInverseAspectRating{1.0f, 1.0f};
    int m_iNonTuningLayer = -1;
    int sceneListenerId_ = 0;
};
