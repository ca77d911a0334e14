/*
 * Fits four bands and their edge lines around the design area and recolours them every frame.
 * Awake gives the band canvases the main canvas's reference resolution, Start finds the lines and
 * applies the chosen look, and Update measures how far each canvas exceeds the design size. While
 * there is a main camera, the scene's colour replaces the look's: the ground set through
 * SetGround, or the camera background. The band array, the line array and the edge points in
 * SceneColor share the order of eBundDirectionType, so one index serves them all.
 */
#include "src/shell/ScreenBandManager.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

eng::Ref<ScreenBandManager> ScreenBandManager::_Instance;

namespace {

constexpr int kTop = static_cast<int>(ScreenBandManager::eBundDirectionType::TOP);
constexpr int kBottom = static_cast<int>(ScreenBandManager::eBundDirectionType::BOTTOM);

eng::CanvasScaler* ScalerOf(const eng::Ref<eng::Canvas>& canvas) {
    return canvas ? canvas->GetComponent<eng::CanvasScaler>() : nullptr;
}

eng::Image* ImageOf(const eng::Ref<eng::GameObject>& object) {
    return object ? object->GetComponent<eng::Image>() : nullptr;
}

void SetSize(const eng::Ref<eng::GameObject>& object, const eng::Vector2& size) {
    if (!object) return;
    if (eng::RectTransform* rect = object->GetComponent<eng::RectTransform>()) rect->SetSizeDelta(size);
}

// Clamped before the cast because converting a float outside the target's range is undefined.
// Fractions are dropped: 1080.7 becomes 1080.
uint16_t ToResolution(float value) { return static_cast<uint16_t>(std::clamp(value, 0.0f, 65535.0f)); }

}  // namespace

void ScreenBandManager::Awake() {
    eng::ClaimPersistentInstance(this, _Instance);
    if (!_MainCanvas) {
        eng::Log::Error("MainCanvasがNullです。このプロジェクトで扱うメインのキャンバスを設定してください。");
        return;
    }
    if (eng::CanvasScaler* main = ScalerOf(_MainCanvas)) {
        // BandUpdate subtracts the main resolution from the band canvases' sizes, so these
        // canvases need the same reference for the difference to mean anything.
        for (eng::CanvasScaler* band : {ScalerOf(_TBCanvas), ScalerOf(_LRCanvas)}) {
            if (band) band->SetReferenceResolution(main->referenceResolution());
        }
    }
}

void ScreenBandManager::Start() {
    if (eng::CanvasScaler* main = ScalerOf(_MainCanvas)) {
        _ResolutionWidth = ToResolution(main->referenceResolution().x);
        _ResolutionHeight = ToResolution(main->referenceResolution().y);
    }
    for (int i = 0; i < kBandCount; ++i) {
        const eng::Ref<eng::GameObject>& band = _ScreenBandArray[static_cast<size_t>(i)];
        eng::GameObject* line = nullptr;
        // The line is the band's first child. A band without children leaves an empty entry, which
        // later steps skip.
        if (band && band->transform()->childCount() > 0) line = band->transform()->GetChild(0)->gameObject();
        _ScreenBandLineArray[static_cast<size_t>(i)] = line;
    }
    // Has to follow the loop above, since it switches the lines found there as well.
    BandDispFlagSetting();
    for (const eng::Ref<eng::GameObject>& band : _ScreenBandArray) {
        // With an empty look list even DEFAULT fails, as 0 is not below 0. The images then keep
        // their own sprite and colour, and Start ends before the alpha check.
        if (!LookIndexValid()) {
            eng::Log::Error("無効な列挙番号: 配列の最大要素番号を超えている可能性があります。");
            return;
        }
        if (eng::Image* image = ImageOf(band)) {
            const BundSpriteData& look = _BundSpriteDataList[static_cast<size_t>(_BundSpriteEnum)];
            image->SetSprite(look._BundSprite);
            image->SetColor(look._BundColor.ToColor());
        }
    }
    // The line colour starts with alpha 0, so this warns unless SetBandLineColor was called before
    // Start.
    if (_BandLineColor.a < WARNING_BANDLINE_ALPHA) {
        eng::Log::Warning("帯線のα値が極端に低いです！もしかしたらほぼ見えないかも・・・");
    }
}

void ScreenBandManager::Update() { BandUpdate(); }

eng::GameObject* ScreenBandManager::BandLine(eBundDirectionType direction) const {
    const int i = static_cast<int>(direction);
    // MAX equals kBandCount and has no slot, so it gives null like any other value out of range.
    if (i < 0 || i >= kBandCount) return nullptr;
    return _ScreenBandLineArray[static_cast<size_t>(i)].Get();
}

bool ScreenBandManager::LookIndexValid() const {
    const int index = static_cast<int>(_BundSpriteEnum);
    return index >= 0 && index < static_cast<int>(_BundSpriteDataList.size());
}

void ScreenBandManager::BandSpriteChange() {
    if (!LookIndexValid()) {
        eng::Log::Error("無効な列挙番号: 配列の最大要素番号を超えている可能性があります。");
        return;
    }
    const BundSpriteData& look = _BundSpriteDataList[static_cast<size_t>(_BundSpriteEnum)];
    for (const eng::Ref<eng::GameObject>& band : _ScreenBandArray) {
        if (eng::Image* image = ImageOf(band)) image->SetSprite(look._BundSprite);
    }
}

void ScreenBandManager::BandSpriteChange(eBundSpriteType bundSpriteEnum) {
    _BundSpriteEnum = bundSpriteEnum;
    if (!LookIndexValid()) {
        eng::Log::Error("無効な列挙番号: 配列の最大要素番号を超えている可能性があります。");
        return;
    }
    const BundSpriteData& look = _BundSpriteDataList[static_cast<size_t>(_BundSpriteEnum)];
    // A look without a sprite changes nothing on the bands, its colour included.
    if (!look._BundSprite) {
        eng::Log::Warning("スプライトの設定がされていません。");
        return;
    }
    for (const eng::Ref<eng::GameObject>& band : _ScreenBandArray) {
        if (eng::Image* image = ImageOf(band)) {
            image->SetSprite(look._BundSprite);
            image->SetColor(look._BundColor.ToColor());
        }
    }
}

// The flags are plain values that Update does not look at, so a change after Start shows only when
// this is called again.
void ScreenBandManager::BandDispFlagSetting() {
    for (int i = 0; i < kBandCount; ++i) {
        const bool show = (i == kTop || i == kBottom) ? _BandTB_DispFlag : _BandLR_DispFlag;
        if (eng::GameObject* band = _ScreenBandArray[static_cast<size_t>(i)].Get()) band->SetActive(show);
        if (eng::GameObject* line = _ScreenBandLineArray[static_cast<size_t>(i)].Get())
            line->SetActive(_LineDispFlag);
    }
}

float ScreenBandManager::BandRegulation(float bandSize, unsigned resolution) {
    const float r = static_cast<float>(resolution);
    // With a resolution of 1920, a canvas size of 2400 gives 2400 - 1920 = 480, while 1800 is
    // raised to 1920 first and gives 0, never a negative size.
    return std::max(bandSize, r) - r;
}

float ScreenBandManager::BandLineRegulation(float bandLineSize, unsigned resolution) const {
    const float r = static_cast<float>(resolution);
    // With _LineSize 2 and a resolution of 1920, a canvas of 2400 gives 1922 - 1920 = 2, one of
    // 1921 gives 1, and one of 1800 gives 0. The line thus vanishes together with its band.
    return std::min(_LineSize + r, std::max(bandLineSize, r)) - r;
}

void ScreenBandManager::BandUpdate() {
    if (eng::CanvasScaler* main = ScalerOf(_MainCanvas)) {
        _ResolutionWidth = ToResolution(main->referenceResolution().x);
        _ResolutionHeight = ToResolution(main->referenceResolution().y);
    }
    for (int i = 0; i < kBandCount; ++i) {
        const bool topBottom = i == kTop || i == kBottom;
        const eng::Ref<eng::Canvas>& canvas = topBottom ? _TBCanvas : _LRCanvas;
        // A missing canvas leaves both of its bands untouched, in size and in colour.
        if (!canvas) continue;
        const eng::Vector2 size = canvas->size();
        eng::Vector2 bandSize;
        eng::Vector2 lineSize;
        // Top and bottom bands span the canvas width and grow in height; the side bands span the
        // height and grow in width.
        if (topBottom) {
            bandSize = eng::Vector2(size.x, BandRegulation(size.y, _ResolutionHeight));
            lineSize = eng::Vector2(size.x, BandLineRegulation(size.y, _ResolutionHeight));
        } else {
            bandSize = eng::Vector2(BandRegulation(size.x, _ResolutionWidth), size.y);
            lineSize = eng::Vector2(BandLineRegulation(size.x, _ResolutionWidth), size.y);
        }
        const auto index = static_cast<size_t>(i);
        SetSize(_ScreenBandArray[index], bandSize);
        SetSize(_ScreenBandLineArray[index], lineSize);
        // With a scene on screen its colour runs on through the band, edge line and all,
        // so no seam frames the design area.
        const eng::Camera* camera = eng::Camera::main();
        // The zero colour is only a filler, as both uses below test the camera first.
        const eng::Vector4 scene =
            camera ? SceneColor(static_cast<eBundDirectionType>(i), *camera) : eng::Vector4(0, 0, 0, 0);
        if (eng::Image* line = ImageOf(_ScreenBandLineArray[index]))
            line->SetColor(camera ? scene : _BandLineColor);
        eng::Image* image = ImageOf(_ScreenBandArray[index]);
        // Without a camera the band keeps the last colour it was given, whereas the line goes back
        // to _BandLineColor.
        if (camera && image) image->SetColor(scene);
    }
}

void ScreenBandManager::SetGround(eng::GameObject* ground, const eng::Vector4& color,
                                  const eng::Vector2& size) {
    _Ground = ground;
    _GroundColor = color;
    _GroundSize = size;
}

eng::Vector4 ScreenBandManager::BandColor(eBundDirectionType direction) const {
    const int i = static_cast<int>(direction);
    const eng::Image* image =
        i >= 0 && i < kBandCount ? ImageOf(_ScreenBandArray[static_cast<size_t>(i)]) : nullptr;
    // Opaque black stands for a direction out of range or a band without an image.
    return image ? image->color() : eng::Vector4(0, 0, 0, 1);
}

eng::Vector4 ScreenBandManager::SceneColor(eBundDirectionType direction, const eng::Camera& camera) const {
    // What the view shows where it meets the band: the ground when the camera's ray
    // through the middle of that edge comes down onto it, the sky beyond its far side.
    static constexpr std::array<eng::Vector2, kBandCount> kEdges{
        {{0.5f, 1.0f}, {0.5f, 0.0f}, {0.0f, 0.5f}, {1.0f, 0.5f}}};
    eng::Vector4 color = camera.backgroundColor;
    if (_Ground) {
        // The edge points are listed as TOP, BOTTOM, LEFT, RIGHT, so the direction is used as the
        // index unchecked. It must be below MAX, which the loop in BandUpdate ensures.
        const eng::Ray ray =
            camera.ViewportPointToRay(eng::Vector3(kEdges[static_cast<size_t>(direction)], 0.0f));
        const eng::Vector3 centre = _Ground->transform()->position();
        // From a height of 10 above the ground with direction.y -0.5, the distance is -10 / -0.5 =
        // 20. A level or rising ray gets -1 instead, which also avoids dividing by almost zero,
        // and a camera below the ground gets a negative distance as well.
        const float distance = ray.direction.y < -1e-4f ? (centre.y - ray.origin.y) / ray.direction.y : -1.0f;
        const eng::Vector3 hit = ray.GetPoint(distance);
        // The size holds full lengths, so half lies on each side: a size.x of 10 centred on x = 3
        // covers -2 to 8. Its y component is measured along z. A distance that is not positive is
        // refused before the hit point counts.
        if (distance > 0.0f && std::abs(hit.x - centre.x) <= _GroundSize.x / 2 &&
            std::abs(hit.z - centre.z) <= _GroundSize.y / 2)
            color = _GroundColor;
    }
    // Forced opaque, so a background or ground colour with a lower alpha does not make the band
    // see-through.
    color.a = 1.0f;
    return color;
}
