#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Core.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"

// An 8-bit-per-channel colour, as band looks are authored.
struct Color32 {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 255;

    eng::Vector4 ToColor() const { return eng::Vector4(r, g, b, a) / 255.0f; }
};

// Fills the screen outside the main canvas's design resolution with band images, each
// with a thin line at its inner edge. Persistent singleton. Once a scene is on screen
// the bands take its colours, so they read as more of the scene: each band the colour
// the view shows along its edge, the ground a stage lays where the view looks down onto
// it and the main camera's sky elsewhere.
class ScreenBandManager : public eng::Component {
public:
    enum class eBundDirectionType { TOP = 0, BOTTOM = 1, LEFT = 2, RIGHT = 3, MAX = 4 };
    enum class eBundSpriteType { DEFAULT = 0, MAX = 1 };

    // One band look.
    struct BundSpriteData {
        eBundSpriteType _BundSpriteEnum = eBundSpriteType::DEFAULT;
        Color32 _BundColor;
        std::shared_ptr<eng::Sprite> _BundSprite;
    };

    static constexpr float WARNING_BANDLINE_ALPHA = 0.15f;
    static constexpr int kBandCount = static_cast<int>(eBundDirectionType::MAX);

    static eng::Ref<ScreenBandManager> _Instance;
    static ScreenBandManager* Instance() { return _Instance.Get(); }

    // Scene data, set before the object wakes.
    std::array<eng::Ref<eng::GameObject>, kBandCount> _ScreenBandArray;
    eng::Ref<eng::Canvas> _TBCanvas;
    eng::Ref<eng::Canvas> _LRCanvas;
    eng::Ref<eng::Canvas> _MainCanvas;
    bool _LineDispFlag = true;
    float _LineSize = 2.0f;
    bool _BandLR_DispFlag = true;
    eBundSpriteType _BundSpriteEnum = eBundSpriteType::DEFAULT;

    eng::Vector4 BandLineColor() const { return _BandLineColor; }
    void SetBandLineColor(const eng::Vector4& color) { _BandLineColor = color; }
    bool BandTB_DispFlag() const { return _BandTB_DispFlag; }
    void SetBandTB_DispFlag(bool flag) { _BandTB_DispFlag = flag; }
    std::vector<BundSpriteData>& BundSpriteDataList() { return _BundSpriteDataList; }
    const std::vector<BundSpriteData>& BundSpriteDataList() const { return _BundSpriteDataList; }
    void SetBundSpriteDataList(std::vector<BundSpriteData> list) { _BundSpriteDataList = std::move(list); }

    uint16_t ResolutionWidth() const { return _ResolutionWidth; }
    uint16_t ResolutionHeight() const { return _ResolutionHeight; }
    eng::GameObject* BandLine(eBundDirectionType direction) const;

    // Gives every band the current look's sprite.
    void BandSpriteChange();
    // Makes `bundSpriteEnum` the current look and gives every band its sprite and colour.
    void BandSpriteChange(eBundSpriteType bundSpriteEnum);
    void BandDispFlagSetting();
    // Sizes every band to the part of its canvas beyond the design resolution and
    // colours it from the scene.
    void BandUpdate();
    // The ground on screen and its colour, for the bands while the object lives: a level
    // rectangle centred on the object, `size` long along x and z.
    void SetGround(eng::GameObject* ground, const eng::Vector4& color, const eng::Vector2& size);
    // The colour each band has now (TOP, BOTTOM, LEFT, RIGHT).
    eng::Vector4 BandColor(eBundDirectionType direction) const;

    // How far `bandSize` exceeds `resolution` (0 when it does not).
    static float BandRegulation(float bandSize, unsigned resolution);
    // The line's thickness: _LineSize, but never more than the band's.
    float BandLineRegulation(float bandLineSize, unsigned resolution) const;

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    bool LookIndexValid() const;
    eng::Vector4 SceneColor(eBundDirectionType direction, const eng::Camera& camera) const;

    uint16_t _ResolutionWidth = 0;
    uint16_t _ResolutionHeight = 0;
    std::array<eng::Ref<eng::GameObject>, kBandCount> _ScreenBandLineArray;
    eng::Vector4 _BandLineColor{0.0f, 0.0f, 0.0f, 0.0f};
    bool _BandTB_DispFlag = true;
    std::vector<BundSpriteData> _BundSpriteDataList;
    eng::Ref<eng::GameObject> _Ground;
    eng::Vector4 _GroundColor{0, 0, 0, 1};
    eng::Vector2 _GroundSize{0, 0};
};
