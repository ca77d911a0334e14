/*
 * Assembles four separate object trees in code: the bands around the design area, the fade
 * overlay, the camera fitting objects and the capture camera. Each builder keeps a BuildScope open
 * until it returns, creates its objects under the given parent, fills the public fields of the
 * component it adds and hands that component back as the caller's way into the tree. The bands
 * come from the kBands table, whose direction picks both the canvas a band hangs on and its slot
 * in the manager's array.
 */
#include "src/content/ScreenObjectBuilder.h"

#include <array>
#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Core.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiAnimProperties.h"
#include "engine/ui/UiBuilder.h"
#include "src/common/GameLayers.h"
#include "src/shell/AspectScreenSetting.h"
#include "src/shell/ScreenBandManager.h"
#include "src/shell/ScreenCapture.h"
#include "src/shell/ScreenOutManager.h"

namespace {

using Direction = ScreenBandManager::eBundDirectionType;

// Plain white leaves a multiplied tint unchanged, so one sprite can serve any line colour. The
// pixels are filled before MarkChanged and before the sprite is made from the texture.
std::shared_ptr<eng::Sprite> WhiteSprite() {
    auto texture = std::make_shared<eng::Texture>(4, 4, "ScreenBand");
    texture->Fill(eng::Vector4(1, 1, 1, 1));
    texture->MarkChanged();
    auto sprite = eng::Sprite::Create(texture);
    sprite->name = "ScreenBand";
    return sprite;
}

// Where a band sits: its pivot (and its line's anchor and pivot) on its inner edge,
// placed on the design area's edge so that the band grows outwards.
struct BandPlacement {
    const char* name;
    Direction direction;
    eng::Vector2 innerEdge;  // pivot in the band, 0..1
    eng::Vector2 offset;     // position in halves of the design size
};

// One row per side. The order of rows sets only the order of creation, because the slot in the
// manager's array comes from the direction and not from the row index.
constexpr std::array<BandPlacement, 4> kBands{{
    {"Band_Top", Direction::TOP, {0.5f, 0.0f}, {0.0f, 1.0f}},
    {"Band_Bottom", Direction::BOTTOM, {0.5f, 1.0f}, {0.0f, -1.0f}},
    {"Band_Left", Direction::LEFT, {1.0f, 0.5f}, {-1.0f, 0.0f}},
    {"Band_Right", Direction::RIGHT, {0.0f, 0.5f}, {1.0f, 0.0f}},
}};

// Both band canvases share one sorting order and differ only in `match`: 0 scales by width for top
// and bottom, 1 by height for left and right.
eng::Canvas* BandCanvas(const std::string& name, float match, eng::Transform* parent) {
    eng::Canvas* canvas =
        eng::UiBuilder::CreateCanvas(name, eng::Canvas::RenderMode::ScreenSpaceOverlay, match, parent);
    canvas->SetSortingOrder(ScreenObjectBuilder::kBandSortingOrder);
    return canvas;
}

}  // namespace

ScreenBandManager* ScreenObjectBuilder::BuildScreenBandManager(eng::Canvas* mainCanvas,
                                                               eng::Transform* parent) {
    eng::Engine::BuildScope scope;
    eng::GameObject* root = eng::GameObject::Create("ScreenBandManager", parent);
    eng::Canvas* tb = BandCanvas("TBCanvas", 0.0f, root->transform());
    eng::Canvas* lr = BandCanvas("LRCanvas", 1.0f, root->transform());

    // Used when there is no main canvas or it has no CanvasScaler. Otherwise the scaler's
    // reference resolution replaces it, so that the bands meet the edge of the same area the
    // game's UI is laid out in.
    eng::Vector2 design(720.0f, 1280.0f);
    if (mainCanvas) {
        if (auto* scaler = mainCanvas->GetComponent<eng::CanvasScaler>())
            design = scaler->referenceResolution();
    }

    auto* manager = root->AddComponent<ScreenBandManager>();
    manager->_MainCanvas = mainCanvas;
    manager->_TBCanvas = tb;
    manager->_LRCanvas = lr;
    manager->_LineSize = kBandLineSize;
    manager->SetBandLineColor(eng::Vector4(0.35f, 0.35f, 0.35f, 1.0f));

    ScreenBandManager::BundSpriteData look;
    look._BundSpriteEnum = ScreenBandManager::eBundSpriteType::DEFAULT;
    look._BundSprite = WhiteSprite();
    manager->SetBundSpriteDataList({look});

    for (const BandPlacement& placement : kBands) {
        const bool topBottom =
            placement.direction == Direction::TOP || placement.direction == Direction::BOTTOM;
        eng::Transform* canvas = (topBottom ? tb : lr)->transform();
        // Opaque black and without any size yet; only the pivot and position are fixed here.
        eng::Image* band = eng::UiBuilder::CreateImage(placement.name, canvas, nullptr, {0, 0}, {0, 0, 0, 1});
        band->SetRaycastTarget(false);
        eng::RectTransform* bandRect = band->rectTransform();
        bandRect->SetPivot(placement.innerEdge);
        // Multiplied per component: with 720 x 1280 the top band gets (0, 1) * (720, 1280) * 0.5 =
        // (0, 640) and the left one (-360, 0), both measured from the middle of the canvas.
        bandRect->SetAnchoredPosition(placement.offset * design * 0.5f);

        eng::Image* line = eng::UiBuilder::CreateImage("Line", band->transform(), nullptr, {0, 0});
        line->SetRaycastTarget(false);
        eng::RectTransform* lineRect = line->rectTransform();
        // Anchor and pivot are the same point, with a zero offset, so the line stays on the inner
        // edge whatever size the band is given later.
        lineRect->SetAnchors(placement.innerEdge, placement.innerEdge);
        lineRect->SetPivot(placement.innerEdge);
        lineRect->SetAnchoredPosition({0, 0});

        // The direction's numeric value is the index, so each value used in kBands must stay
        // within the array and be distinct, or one band would replace another.
        manager->_ScreenBandArray[static_cast<size_t>(placement.direction)] = band->gameObject();
    }
    return manager;
}

ScreenOutManager* ScreenObjectBuilder::BuildScreenOutOverlay(eng::Transform* parent) {
    eng::UiAnimProperties::RegisterAll();
    eng::Engine::BuildScope scope;
    // Only a parentless overlay gets its own canvas. The returned manager then sits on that
    // canvas's child, so removing its object alone leaves the canvas behind.
    if (!parent) {
        eng::Canvas* canvas = eng::UiBuilder::CreateCanvas("ScreenOutCanvas");
        canvas->SetSortingOrder(kScreenOutSortingOrder);
        parent = canvas->transform();
    }
    eng::GameObject* overlay = eng::UiBuilder::CreateElement("ScreenOut", parent);
    eng::RectTransform::Of(overlay)->StretchToParent();

    eng::Image* image = eng::UiBuilder::CreateImage("Image", overlay->transform(), nullptr, {0, 0},
                                                    eng::Vector4(0.0f, 0.0f, 0.0f, 0.6f));
    image->rectTransform()->StretchToParent();
    // Hidden until the first fade, so the resting overlay neither shows nor takes touches.
    image->gameObject()->SetActive(false);

    // Starts fully transparent, in step with the inactive image. The manager is added last, when
    // the group and the animator are already on the object.
    overlay->AddComponent<eng::CanvasGroup>()->SetAlpha(0.0f);
    overlay->AddComponent<eng::Animator>()->LoadController("Anim/ScreenOut");
    return overlay->AddComponent<ScreenOutManager>();
}

CameraRatioSetting* ScreenObjectBuilder::BuildCameraRatioSetting(CameraRatioSetting::TUNINGMODE mode,
                                                                 CameraRatioSetting::SCREENMATCHMODE match,
                                                                 eng::Transform* parent) {
    eng::Engine::BuildScope scope;
    eng::GameObject* root = eng::GameObject::Create("CameraRatioSetting", parent);
    eng::GameObject::Create("AspectScreenSetting", root->transform())->AddComponent<AspectScreenSetting>();
    auto* setting = root->AddComponent<CameraRatioSetting>();
    setting->m_eAspectMode = mode;
    setting->m_eScreenMatchMode = match;
    return setting;
}

ScreenCapture* ScreenObjectBuilder::BuildScreenCapture(eng::Transform* parent) {
    eng::Engine::BuildScope scope;
    eng::GameObject* root = eng::GameObject::Create("ScreenCapture", parent);
    eng::GameObject* cameraObject = eng::GameObject::Create("CaptureCamera", root->transform());
    // Registered before the layer is used on the next line, so this builder doesn't depend on
    // another one having done it.
    GameLayers::Register();
    cameraObject->SetLayer(GameLayers::NotTuningCamera);
    auto* camera = cameraObject->AddComponent<eng::Camera>();
    camera->SetEnabled(false);
    auto* capture = root->AddComponent<ScreenCapture>();
    capture->CaptureCamera = camera;
    return capture;
}
