#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Texture.h"
#include "engine/sdk/AdSdk.h"

namespace eng {
class Button;
class Canvas;
class GameObject;
class Image;
class RectTransform;
class Text;
class Transform;
}  // namespace eng

namespace eng::sdk {

// What the house ads draw: a banner strip and an MREC rectangle on one canvas, and
// the full-screen card of an interstitial or rewarded ad on a canvas above
// everything else. It only draws; HouseAdSdk decides what shows. Main thread only.
class HouseAdScreen {
public:
    static constexpr int kAdViewSortingOrder = 30000;
    static constexpr int kCardSortingOrder = 30100;

    struct Callbacks {
        std::function<void()> onClose;      // the card's close button
        std::function<void()> onCardClick;  // the card's call to action
        std::function<void(AdFormat)> onAdViewClick;
    };

    HouseAdScreen() = default;
    ~HouseAdScreen();
    HouseAdScreen(const HouseAdScreen&) = delete;
    HouseAdScreen& operator=(const HouseAdScreen&) = delete;

    // Builds the canvases under `parent` unless they exist (first use, or after the
    // engine that held them has gone). False when there is nothing to build under.
    bool Ensure(Transform* parent, Callbacks callbacks);
    bool built() const;

    // Banner or MREC: shown at `position` over `background`, or hidden.
    void SetAdView(AdFormat format, bool visible, AdViewPosition position, const Vector4& background);
    // The card of `format` (Interstitial or Rewarded) with its countdown text; the
    // close button shows only when `closable`.
    void ShowCard(AdFormat format, const std::string& countdown, bool closable, bool rewardEarned);
    void HideCard();

    bool IsAdViewVisible(AdFormat format) const;
    bool IsCardVisible() const;
    // Null until built; the close button is inactive while the card cannot be closed.
    Button* closeButton() const { return close_.Get(); }
    Button* callToAction() const { return play_.Get(); }
    RectTransform* adViewRect(AdFormat format) const;
    Text* countdownText() const { return countdown_.Get(); }

private:
    void BuildAdViews(Transform* parent);
    void BuildCard(Transform* parent);
    std::shared_ptr<Sprite> Rounded();

    // Buttons hold it weakly: a click after the screen has gone does nothing.
    std::shared_ptr<Callbacks> callbacks_ = std::make_shared<Callbacks>();
    std::shared_ptr<Sprite> rounded_;
    Ref<Canvas> viewCanvas_;
    Ref<Image> bannerBack_;
    Ref<Image> mrec_;
    Ref<Canvas> cardCanvas_;
    Ref<GameObject> card_;
    Ref<Text> headline_;
    Ref<Text> body_;
    Ref<Text> countdown_;
    Ref<Button> close_;
    Ref<Button> play_;
};

}  // namespace eng::sdk
