/*
 * Adapts cameras to a 720x1280 design, either by shrinking the viewport or by scaling the camera's
 * position. Awake settles which instance stays, computes the ratings and the excluded layer, and
 * only then tunes, because RatioSetting depends on both. The instance that stays listens for scene
 * changes and tunes again at each one, until OnDestroy removes the listener.
 */
#include "src/shell/CameraRatioSetting.h"

#include <algorithm>

#include "engine/platform/Screen.h"
#include "src/shell/AspectScreenSetting.h"
#include "src/common/GameLayers.h"

eng::Ref<CameraRatioSetting> CameraRatioSetting::_Instance;

void CameraRatioSetting::Awake() {
    const bool stays = !_Instance || _Instance.Get() == this;
    if (stays) {
        _Instance = this;
        // Only a root can survive a scene load on its own; a child goes with its parent.
        if (!transform()->parent()) eng::DontDestroyOnLoad(gameObject());
    } else {
        // Awake carries on after this, so a surplus copy still tunes the current cameras once.
        eng::Destroy(gameObject());
    }

    m_cAspectScreenSetting = gameObject()->GetComponentInChildren<AspectScreenSetting>(true);

    const float width = static_cast<float>(eng::Screen::Width());
    const float height = static_cast<float>(eng::Screen::Height());
    // With no screen size both ratings stay at (1, 1), so FullScreenFactor never divides by a zero
    // rating.
    if (width > 0.0f && height > 0.0f) {
        m_vAspectRating = eng::Vector2(_BEST_WIDTH / width, _BEST_HEIGHT / height);
        m_vInverseAspectRating = eng::Vector2(width / _BEST_WIDTH, height / _BEST_HEIGHT);
    }

    GameLayers::Register();
    m_iNonTuningLayer = GameLayers::NotTuningCamera;

    RatioSetting();
    // A copy about to vanish must not tune the cameras of every later scene again.
    if (stays && sceneListenerId_ == 0) {
        sceneListenerId_ = eng::Engine::Current().AddActiveSceneChangedListener(
            [this](eng::Scene, eng::Scene) { RatioSetting(); });
    }
}

void CameraRatioSetting::OnDestroy() {
    // The listener captures this object, so it must go before the object does; 0 means none was
    // registered.
    if (sceneListenerId_ != 0) {
        if (eng::Engine* engine = eng::Engine::TryCurrent())
            engine->RemoveActiveSceneChangedListener(sceneListenerId_);
        sceneListenerId_ = 0;
    }
}

void CameraRatioSetting::RatioSetting() {
    if (AspectScreenSetting* aspect = m_cAspectScreenSetting.Get()) {
        aspect->gameObject()->SetActive(m_eAspectMode == TUNINGMODE::AspectFix);
    }
    for (eng::Camera* camera : eng::Camera::allCameras()) {
        if (camera->gameObject()->layer() == m_iNonTuningLayer) continue;
        switch (m_eAspectMode) {
            case TUNINGMODE::AspectFix:
                TuningAspectFix(*camera);
                break;
            case TUNINGMODE::FullScreen:
                TuningFullScreen(*camera);
                break;
        }
    }
}

void CameraRatioSetting::TuningAspectFix(eng::Camera& camera) {
    const float width = static_cast<float>(eng::Screen::Width());
    const float height = static_cast<float>(eng::Screen::Height());
    if (width <= 0.0f || height <= 0.0f) return;
    if (width / height > _BEST_WIDTH / _BEST_HEIGHT) {
        // Scales the screen to the design height and compares widths: 1440x1280 gives w = 720 /
        // 1440 = 0.5 and x = 0.25.
        const float w = _BEST_WIDTH / (_BEST_HEIGHT / height * width);
        camera.rect = eng::Vector4((1.0f - w) / 2.0f, 0.0f, w, 1.0f);
    } else {
        // The same by width: 720x1600 gives h = 1280 / 1600 = 0.8 and y = 0.1.
        const float h = _BEST_HEIGHT / (_BEST_WIDTH / width * height);
        camera.rect = eng::Vector4(0.0f, (1.0f - h) / 2.0f, 1.0f, h);
    }
}

float CameraRatioSetting::FullScreenFactor() const {
    // Design aspect over screen aspect, above 1 on screens taller than the design: 720x1600 gives
    // 1 / 0.8 = 1.25, while 1440x1280 gives 0.5, which Expand raises to 1.
    const float r = m_vAspectRating.x / m_vAspectRating.y;
    switch (m_eScreenMatchMode) {
        case SCREENMATCHMODE::Width:
            return r;
        case SCREENMATCHMODE::Height:
            return 1.0f;
        case SCREENMATCHMODE::Expand:
            return std::max(r, 1.0f);
    }
    return 0.0f;
}

void CameraRatioSetting::TuningFullScreen(eng::Camera& camera) {
    eng::Transform* t = camera.transform();
    // Works on the position the camera has now, so repeated runs multiply: at 1.25 a z of -10
    // becomes -12.5, then -15.625.
    t->SetPosition(t->position() * FullScreenFactor());
}
