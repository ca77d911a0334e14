/*
 * Plays the part of an ad network with house ads drawn on the device. Public calls change state or
 * queue an event, and Tick, run by the SdkDriver, advances the timers, settles loads, grants
 * rewards, redraws and then delivers the queue. RefreshScreen copies the state to HouseAdScreen,
 * whose clicks come back through weak callbacks as queued events or a closed card. Views are kept
 * in one slot per format, full-screen ads in a map by unit id. Many entry points call Attach, so
 * the SDK starts ticking as soon as a driver exists.
 */
#include "engine/sdk/HouseAdSdk.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/sdk/SdkDriver.h"

namespace eng::sdk {

namespace {

// Anything but Banner maps to slot 1, so a format that may be full-screen has to pass IsAdView
// first.
int ViewIndex(AdFormat format) { return format == AdFormat::Banner ? 0 : 1; }

// Rounds up, so 4.2 seconds reads "5" and the last second reads "1" until nothing is left.
std::string CountdownText(float secondsLeft) {
    return std::to_string(static_cast<int>(std::ceil(secondsLeft)));
}

}  // namespace

// The seed is read from settings_ and not from the moved parameter. That works because settings_
// is declared before random_ and so is initialised first.
HouseAdSdk::HouseAdSdk(HouseAdSettings settings) : settings_(std::move(settings)), random_(settings_.seed) {
    // NextFailureCode takes a remainder by the size of this list, so it must hold at least one
    // code.
    if (settings_.failureCodes.empty()) settings_.failureCodes.push_back(204);
}

HouseAdSdk::~HouseAdSdk() {
    if (driver_) driver_->Remove(tickId_);
}

// Reseeding and restarting the failure codes makes the same settings give the same run of outcomes
// for the same sequence of loads and shows.
void HouseAdSdk::SetSettings(HouseAdSettings settings) {
    settings_ = std::move(settings);
    if (settings_.failureCodes.empty()) settings_.failureCodes.push_back(204);
    random_.seed(settings_.seed);
    nextFailure_ = 0;
}

// Does nothing while a driver is held. With no current driver it returns quietly, and a later call
// tries again.
void HouseAdSdk::Attach() {
    if (driver_) return;
    SdkDriver* driver = SdkDriver::Current();
    if (!driver) return;
    std::weak_ptr<HouseAdSdk> self = weak_from_this();
    // The weak pointer is empty unless a shared_ptr owns the object. It would be empty inside the
    // constructor too, which is why attaching waits for a later call.
    if (self.expired()) {
        Log::Error(
            "HouseAdSdk: not owned by a std::shared_ptr, so it cannot run; create it with std::make_shared");
        return;
    }
    driver_ = driver;
    // The driver's function holds the SDK weakly, so ticking does not keep it alive, and it
    // returns false once the SDK is gone. The locked pointer keeps the SDK alive through a Tick
    // even if a listener drops the last other owner.
    tickId_ = driver->Add([self](float dt) {
        std::shared_ptr<HouseAdSdk> sdk = self.lock();
        return sdk && sdk->Tick(dt);
    });
}

void HouseAdSdk::SetSdkKey(std::string_view key) { sdkKey_ = key; }

void HouseAdSdk::SetOnSdkInitialized(std::function<void()> listener) { onInitialized_ = std::move(listener); }

// Only records the request. The next Tick completes it, so the listener runs from the frame loop
// and not inside this call; asking again afterwards changes nothing.
void HouseAdSdk::InitializeSdk() {
    Attach();
    initRequested_ = true;
}

void HouseAdSdk::SetEvents(AdFormat format, AdEvents events) {
    // The format's enum value is the index, so the values have to stay within the four slots of
    // events_.
    events_[static_cast<int>(format)] = std::move(events);
}

// Finds the view only if the slot holds this very unit, so calls for a banner that a later
// CreateAdView replaced are logged and dropped. `call` names the public method in the log. The
// pointer refers into views_ and should not be kept past the call.
HouseAdSdk::AdView* HouseAdSdk::ViewFor(AdFormat format, std::string_view unit, const char* call) {
    if (!IsAdView(format)) {
        Log::Error(std::string("HouseAdSdk: ") + call + " is for banners and MRECs, not " +
                   FormatName(format));
        return nullptr;
    }
    std::optional<AdView>& view = views_[ViewIndex(format)];
    if (!view || view->unit != unit) {
        Log::Error(std::string("HouseAdSdk: ") + call + " for a " + FormatName(format) +
                   " that was not created: '" + AdSettings::Masked(unit) + "'");
        return nullptr;
    }
    return &*view;
}

std::map<std::string, HouseAdSdk::FullScreenUnit, std::less<>>* HouseAdSdk::UnitsFor(AdFormat format,
                                                                                     const char* call) {
    if (format == AdFormat::Interstitial) return &interstitials_;
    if (format == AdFormat::Rewarded) return &rewardeds_;
    Log::Error(std::string("HouseAdSdk: ") + call + " is for interstitial and rewarded ads, not " +
               FormatName(format));
    return nullptr;
}

// The const lookup returns null without logging, since IsAdReady is only a query.
const std::map<std::string, HouseAdSdk::FullScreenUnit, std::less<>>* HouseAdSdk::UnitsFor(
    AdFormat format) const {
    if (format == AdFormat::Interstitial) return &interstitials_;
    if (format == AdFormat::Rewarded) return &rewardeds_;
    return nullptr;
}

void HouseAdSdk::CreateAdView(AdFormat format, std::string_view adUnitId, AdViewPosition position) {
    if (!IsAdView(format)) {
        Log::Error(std::string("HouseAdSdk: CreateAdView is for banners and MRECs, not ") +
                   FormatName(format));
        return;
    }
    Attach();
    AdView view;
    view.unit = adUnitId;
    view.position = position;
    // Tick counts this down only once the SDK is initialised, so a view created earlier waits and
    // then loads after the full delay.
    view.timer = settings_.loadDelaySeconds;
    // Replacing the slot also clears shown and loaded, so the new view needs its own ShowAdView
    // call even if the old one was visible.
    views_[ViewIndex(format)] = std::move(view);
    RefreshScreen();
}

void HouseAdSdk::SetAdViewBackgroundColor(AdFormat format, std::string_view adUnitId, const Vector4& color) {
    if (AdView* view = ViewFor(format, adUnitId, "SetAdViewBackgroundColor")) view->background = color;
    RefreshScreen();
}

void HouseAdSdk::ShowAdView(AdFormat format, std::string_view adUnitId) {
    Attach();
    // Showing before the load has finished is allowed: the flag is kept, and the view appears with
    // the refresh in the Tick that loads it.
    if (AdView* view = ViewFor(format, adUnitId, "ShowAdView")) view->shown = true;
    RefreshScreen();
}

void HouseAdSdk::HideAdView(AdFormat format, std::string_view adUnitId) {
    if (AdView* view = ViewFor(format, adUnitId, "HideAdView")) view->shown = false;
    RefreshScreen();
}

void HouseAdSdk::UpdateAdViewPosition(AdFormat format, std::string_view adUnitId, AdViewPosition position) {
    if (AdView* view = ViewFor(format, adUnitId, "UpdateAdViewPosition")) view->position = position;
    RefreshScreen();
}

// Each outcome is reported through the queue, including the immediate ones. The load itself is
// only a state and a timer that Tick counts down.
void HouseAdSdk::LoadAd(AdFormat format, std::string_view adUnitId) {
    auto* units = UnitsFor(format, "LoadAd");
    if (!units) return;
    Attach();
    if (!initialized_) {
        Post(format, AdEventKind::LoadFailed, std::string(adUnitId), kErrorNotInitialized);
        return;
    }
    // An unknown unit id is added here in the Idle state, so units need no separate registration.
    FullScreenUnit& unit = (*units)[std::string(adUnitId)];
    switch (unit.state) {
        case UnitState::Ready:
            // The ad at hand is kept and reported again; no second one is fetched.
            Post(format, AdEventKind::Loaded, std::string(adUnitId));
            break;
        case UnitState::Loading:
            break;  // one load at a time; its result answers both
        case UnitState::Idle:
            unit.state = UnitState::Loading;
            unit.timer = settings_.loadDelaySeconds;
            break;
    }
}

bool HouseAdSdk::IsAdReady(AdFormat format, std::string_view adUnitId) const {
    const auto* units = UnitsFor(format);
    if (!units || !initialized_) return false;
    // The map's transparent comparison allows a lookup by string_view without building a string.
    const auto it = units->find(adUnitId);
    return it != units->end() && it->second.state == UnitState::Ready;
}

// The checks run from the general to the particular, and each refusal queues FailedToDisplay with
// its own code. Only an ad that passes them all is used up.
void HouseAdSdk::ShowAd(AdFormat format, std::string_view adUnitId) {
    auto* units = UnitsFor(format, "ShowAd");
    if (!units) return;
    Attach();
    const std::string id(adUnitId);
    if (!initialized_) {
        Post(format, AdEventKind::FailedToDisplay, id, kErrorNotInitialized);
        return;
    }
    const auto it = units->find(id);
    if (it == units->end() || it->second.state != UnitState::Ready) {
        Post(format, AdEventKind::FailedToDisplay, id, kErrorNotReady);
        return;
    }
    // Tested before the state is reset, so the refused ad stays Ready and can be shown once the
    // current card has closed.
    if (card_) {
        Post(format, AdEventKind::FailedToDisplay, id, kErrorAlreadyShowing);
        return;
    }
    // A shown ad is used up, whether it made it to the screen or not.
    it->second.state = UnitState::Idle;
    if (Draw(settings_.displayFailureRate)) {
        Post(format, AdEventKind::FailedToDisplay, id, kErrorDisplayFailed);
        return;
    }
    card_ = Card{format, id};
    Post(format, AdEventKind::Displayed, id);
    RefreshScreen();
}

bool HouseAdSdk::IsAdViewOnScreen(AdFormat format) const {
    if (!IsAdView(format)) return false;
    const std::optional<AdView>& view = views_[ViewIndex(format)];
    return view && view->shown && view->loaded;
}

std::optional<AdViewPosition> HouseAdSdk::adViewPosition(AdFormat format) const {
    if (!IsAdView(format) || !views_[ViewIndex(format)]) return std::nullopt;
    return views_[ViewIndex(format)]->position;
}

float HouseAdSdk::CardLength() const {
    if (!card_) return 0;
    return card_->format == AdFormat::Rewarded ? settings_.rewardedSeconds : settings_.interstitialSeconds;
}

float HouseAdSdk::cardSecondsLeft() const {
    if (!card_) return 0;
    const float left = CardLength() - card_->elapsed;
    // A frame usually carries the elapsed time past the length, so the result is held at zero.
    return left > 0 ? left : 0;
}

bool HouseAdSdk::CardClosable() const {
    if (!card_) return false;
    // With a 5 second interstitial, the card cannot be closed at 4.9 seconds and can from 5.0 on,
    // just when cardSecondsLeft reaches 0. A rewarded card can be closed at once, but then no
    // reward was queued.
    return card_->format == AdFormat::Rewarded || card_->elapsed >= settings_.interstitialSeconds;
}

bool HouseAdSdk::CloseCard() {
    if (!CardClosable()) return false;
    // Queued before the reset because it reads the card's format and unit. By the time the
    // listener hears Hidden, the card is already gone.
    Post(card_->format, AdEventKind::Hidden, card_->unit);
    card_.reset();
    RefreshScreen();
    return true;
}

// Does not call any listener itself. Tick delivers the queue, so a caller is not re-entered from
// within its own request.
void HouseAdSdk::Post(AdFormat format, AdEventKind kind, std::string unit, int errorCode, AdReward reward) {
    Pending p;
    p.format = format;
    p.kind = kind;
    p.unit = std::move(unit);
    p.errorCode = errorCode;
    p.reward = std::move(reward);
    pending_.push_back(std::move(p));
}

bool HouseAdSdk::Draw(float rate) {
    // Certain outcomes draw nothing, so a fill rate of 1 keeps the sequence untouched.
    if (rate <= 0.0f) return false;
    if (rate >= 1.0f) return true;
    // The drawn number lies from 0 up to but not including 1. At a rate of 0.3, a draw of 0.29
    // succeeds and one of 0.3 fails.
    return std::uniform_real_distribution<float>(0.0f, 1.0f)(random_) < rate;
}

// Goes round the list in order: with three codes, the failures take entries 0, 1, 2 and then 0
// again. Ad views and full-screen ads share the counter.
int HouseAdSdk::NextFailureCode() {
    const int code = settings_.failureCodes[nextFailure_ % settings_.failureCodes.size()];
    ++nextFailure_;
    return code;
}

// The order matters: initialisation comes first so that view timers run in the same frame, then
// loads, then the card, then the redraw, and listeners last.
bool HouseAdSdk::Tick(float dt) {
    if (initRequested_ && !initialized_) {
        initialized_ = true;
        Pending p;
        p.sdkInitialized = true;
        // Joins the same queue as the ad events, so failures posted before initialisation are
        // delivered ahead of it.
        pending_.push_back(std::move(p));
    }
    if (initialized_) {
        for (int i = 0; i < 2; ++i) {
            std::optional<AdView>& view = views_[i];
            if (!view || view->loaded) continue;
            view->timer -= dt;
            if (view->timer > 0) continue;
            const AdFormat format = i == 0 ? AdFormat::Banner : AdFormat::MRec;
            if (Draw(settings_.fillRate)) {
                view->loaded = true;
                Post(format, AdEventKind::Loaded, view->unit);
            } else {
                // A failed view tries again by itself. With a retry of 10 seconds and a load delay
                // of 1, the next result comes about 11 seconds later.
                view->timer = settings_.adViewRetrySeconds + settings_.loadDelaySeconds;
                Post(format, AdEventKind::LoadFailed, view->unit, NextFailureCode());
            }
        }
    }
    for (AdFormat format : {AdFormat::Interstitial, AdFormat::Rewarded}) {
        // No check of initialized_ is needed, as LoadAd puts a unit into Loading only after
        // initialisation.
        for (auto& [id, unit] : *UnitsFor(format, "Tick")) {
            if (unit.state != UnitState::Loading) continue;
            unit.timer -= dt;
            if (unit.timer > 0) continue;
            if (Draw(settings_.fillRate)) {
                unit.state = UnitState::Ready;
                Post(format, AdEventKind::Loaded, id);
            } else {
                // Unlike a view, a full-screen ad is not retried; the game has to call LoadAd
                // again.
                unit.state = UnitState::Idle;
                Post(format, AdEventKind::LoadFailed, id, NextFailureCode());
            }
        }
    }
    if (card_) {
        card_->elapsed += dt;
        // The rewardGranted flag keeps this to one reward per card, though the condition on time
        // stays true until the card is closed.
        if (card_->format == AdFormat::Rewarded && !card_->rewardGranted &&
            card_->elapsed >= settings_.rewardedSeconds) {
            card_->rewardGranted = true;
            Post(AdFormat::Rewarded, AdEventKind::ReceivedReward, card_->unit, 0,
                 AdReward{settings_.rewardLabel, settings_.rewardAmount});
        }
    }
    // Drawn before the listeners run, so they find the screen matching this frame's state.
    RefreshScreen();

    // Events raised while these run wait for the next frame.
    std::vector<Pending> batch;
    batch.swap(pending_);
    for (const Pending& p : batch) {
        if (p.sdkInitialized) {
            if (onInitialized_) {
                // Called through a copy, because the listener may itself call SetOnSdkInitialized
                // and replace the stored one.
                std::function<void()> listener = onInitialized_;
                listener();
            }
            continue;
        }
        Deliver(events_[static_cast<int>(p.format)], p.kind, p.unit, p.errorCode, p.reward);
    }
    return true;
}

// Brings the screen in line with the current state as a whole, so callers need not say what
// changed. Tick calls it every frame, which also moves the countdown on.
void HouseAdSdk::RefreshScreen() {
    Attach();
    if (!driver_) return;
    std::weak_ptr<HouseAdSdk> self = weak_from_this();
    HouseAdScreen::Callbacks callbacks;
    // The callbacks hold the SDK weakly because it owns the screen that stores them; a shared_ptr
    // here would keep the SDK alive for good.
    callbacks.onClose = [self] {
        if (auto sdk = self.lock()) sdk->CloseCard();
    };
    callbacks.onCardClick = [self] {
        auto sdk = self.lock();
        if (sdk && sdk->card_) sdk->Post(sdk->card_->format, AdEventKind::Clicked, sdk->card_->unit);
    };
    callbacks.onAdViewClick = [self](AdFormat format) {
        auto sdk = self.lock();
        // A click counts only while the view is shown and loaded, which also ensures that its slot
        // is filled before the unit is read.
        if (sdk && sdk->IsAdViewOnScreen(format)) {
            sdk->Post(format, AdEventKind::Clicked, sdk->views_[ViewIndex(format)]->unit);
        }
    };
    // With nothing to draw under, the state is left as it is and the next refresh tries again.
    if (!screen_.Ensure(driver_->root(), std::move(callbacks))) return;
    for (AdFormat format : {AdFormat::Banner, AdFormat::MRec}) {
        const std::optional<AdView>& view = views_[ViewIndex(format)];
        if (view) {
            screen_.SetAdView(format, IsAdViewOnScreen(format), view->position, view->background);
        } else {
            // An empty slot hides its view; the position and colour passed here are not used for a
            // hidden view.
            screen_.SetAdView(format, false, AdViewPosition::BottomCenter, {});
        }
    }
    if (!card_) {
        screen_.HideCard();
        return;
    }
    std::string countdown;
    if (card_->format == AdFormat::Rewarded) {
        // With 17.6 seconds left this reads "Reward in 18 s". The grant comes earlier in the same
        // Tick, so the change to "Reward earned!" shows in that frame.
        countdown =
            card_->rewardGranted ? "Reward earned!" : "Reward in " + CountdownText(cardSecondsLeft()) + " s";
    } else if (cardSecondsLeft() > 0) {
        // After an interstitial's countdown the text stays empty, and the close button takes its
        // turn through CardClosable.
        countdown = CountdownText(cardSecondsLeft());
    }
    screen_.ShowCard(card_->format, countdown, CardClosable(), card_->rewardGranted);
}

}  // namespace eng::sdk
