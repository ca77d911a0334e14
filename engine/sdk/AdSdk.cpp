/*
 * Keeps the one ad SDK pointer the game talks to and supplies the parts every implementation can
 * share: event delivery and printable names for the enums. Instance() builds a house ad SDK on
 * demand when the slot is empty, and SetInstance() replaces whatever is there. Deliver() maps an
 * event kind to its listener and reports whether one was set.
 */
#include "engine/sdk/AdSdk.h"

#include "engine/sdk/AdSettings.h"
#include "engine/sdk/HouseAdSdk.h"

namespace eng::sdk {

namespace {

// Returning a reference lets SetInstance and Instance work on the same slot, which is constructed
// on first use and so does not depend on static initialization order.
std::shared_ptr<AdSdk>& Current() {
    static std::shared_ptr<AdSdk> sdk;
    return sdk;
}

}  // namespace

// Only the slot's own reference is dropped here; a caller still holding a pointer from Instance()
// keeps the previous SDK alive.
void AdSdk::SetInstance(std::shared_ptr<AdSdk> sdk) { Current() = std::move(sdk); }

std::shared_ptr<AdSdk> AdSdk::Instance() {
    std::shared_ptr<AdSdk>& sdk = Current();
    if (!sdk) {
        // The shipped game serves its own house ads; a broken settings file still
        // gives working (default) house ads rather than none.
        HouseAdSettings house;
        // Load yields nothing if any field is malformed, so one bad unit id also discards the
        // file's house ad values and the defaults of HouseAdSettings apply.
        if (std::optional<AdSettings> settings = AdSettings::Load()) house = settings->houseAds;
        // Stored in the slot, so the settings are read again only after the slot has been emptied.
        sdk = std::make_shared<HouseAdSdk>(house);
    }
    return sdk;
}

// The result tells whether a listener existed, not how it fared. errorCode reaches only the two
// failure events and reward only ReceivedReward; other kinds ignore them.
bool AdSdk::Deliver(const AdEvents& events, AdEventKind kind, const std::string& adUnitId, int errorCode,
                    const AdReward& reward) {
    // Copies keep a listener alive while it runs, even when it replaces itself.
    auto call = [&adUnitId](const AdEvents::UnitCallback& fn) {
        if (!fn) return false;
        AdEvents::UnitCallback copy = fn;
        copy(adUnitId);
        return true;
    };
    auto callError = [&adUnitId, errorCode](const AdEvents::ErrorCallback& fn) {
        if (!fn) return false;
        AdEvents::ErrorCallback copy = fn;
        copy(adUnitId, errorCode);
        return true;
    };
    switch (kind) {
        case AdEventKind::Loaded:
            return call(events.loaded);
        case AdEventKind::LoadFailed:
            return callError(events.loadFailed);
        case AdEventKind::FailedToDisplay:
            return callError(events.failedToDisplay);
        case AdEventKind::Displayed:
            return call(events.displayed);
        case AdEventKind::Clicked:
            return call(events.clicked);
        case AdEventKind::Hidden:
            return call(events.hidden);
        case AdEventKind::Collapsed:
            return call(events.collapsed);
        case AdEventKind::Expanded:
            return call(events.expanded);
        // Handled in place because this listener alone takes a reward, but with the same check and
        // copy as the lambdas above.
        case AdEventKind::ReceivedReward: {
            if (!events.receivedReward) return false;
            AdEvents::RewardCallback copy = events.receivedReward;
            copy(adUnitId, reward);
            return true;
        }
    }
    // Reached only by a value outside the enumerators, since each case returns.
    return false;
}

// The names here and below are string literals, so callers may keep the pointer and must not free
// it. A value outside the enum gives "?", never null.
const char* AdSdk::FormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Banner:
            return "Banner";
        case AdFormat::MRec:
            return "MRec";
        case AdFormat::Interstitial:
            return "Interstitial";
        case AdFormat::Rewarded:
            return "Rewarded";
    }
    return "?";
}

const char* AdSdk::PositionName(AdViewPosition position) {
    switch (position) {
        case AdViewPosition::TopLeft:
            return "TopLeft";
        case AdViewPosition::TopCenter:
            return "TopCenter";
        case AdViewPosition::TopRight:
            return "TopRight";
        case AdViewPosition::Centered:
            return "Centered";
        case AdViewPosition::CenterLeft:
            return "CenterLeft";
        case AdViewPosition::CenterRight:
            return "CenterRight";
        case AdViewPosition::BottomLeft:
            return "BottomLeft";
        case AdViewPosition::BottomCenter:
            return "BottomCenter";
        case AdViewPosition::BottomRight:
            return "BottomRight";
    }
    return "?";
}

const char* AdSdk::EventName(AdEventKind kind) {
    switch (kind) {
        case AdEventKind::Loaded:
            return "Loaded";
        case AdEventKind::LoadFailed:
            return "LoadFailed";
        case AdEventKind::FailedToDisplay:
            return "FailedToDisplay";
        case AdEventKind::Displayed:
            return "Displayed";
        case AdEventKind::Clicked:
            return "Clicked";
        case AdEventKind::Hidden:
            return "Hidden";
        case AdEventKind::Collapsed:
            return "Collapsed";
        case AdEventKind::Expanded:
            return "Expanded";
        case AdEventKind::ReceivedReward:
            return "ReceivedReward";
    }
    return "?";
}

}  // namespace eng::sdk
