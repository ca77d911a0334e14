/*
 * Stands in for a real ad SDK by writing each command as one line of text, its name first and its
 * arguments after it, separated by spaces. Commands change no ad state: readiness comes from
 * SetReady, and listeners stored by the setters run only through the Fire functions, inside the
 * caller's own call. The numeric value of a format indexes the listener and readiness arrays, so
 * it must lie in 0..3.
 */
#include "engine/sdk/ScriptedAdSdk.h"

#include <cstdio>

namespace eng::sdk {

namespace {

const char* Flag(bool v) { return v ? "true" : "false"; }

std::string Unit(const char* call, AdFormat format, std::string_view unit) {
    return std::string(call) + " " + AdSdk::FormatName(format) + " " + std::string(unit);
}

}  // namespace

void ScriptedAdSdk::SetSdkKey(std::string_view key) { Record("SetSdkKey " + std::string(key)); }

void ScriptedAdSdk::SetOnSdkInitialized(std::function<void()> listener) {
    Record("SetOnSdkInitialized");
    onInitialized_ = std::move(listener);
}

// Only records the request; IsInitialized stays false until FireSdkInitialized is called.
void ScriptedAdSdk::InitializeSdk() { Record("InitializeSdk"); }

void ScriptedAdSdk::SetHasUserConsent(bool consent) {
    Record(std::string("SetHasUserConsent ") + Flag(consent));
}

void ScriptedAdSdk::SetIsAgeRestrictedUser(bool restricted) {
    Record(std::string("SetIsAgeRestrictedUser ") + Flag(restricted));
}

void ScriptedAdSdk::SetDoNotSell(bool doNotSell) { Record(std::string("SetDoNotSell ") + Flag(doNotSell)); }

void ScriptedAdSdk::SetEvents(AdFormat format, AdEvents events) {
    Record(std::string("SetEvents ") + FormatName(format));
    // Replaces the whole listener set of the format; nothing is merged with the earlier one.
    events_[static_cast<int>(format)] = std::move(events);
}

void ScriptedAdSdk::CreateAdView(AdFormat format, std::string_view adUnitId, AdViewPosition position) {
    Record(Unit("CreateAdView", format, adUnitId) + " " + PositionName(position));
}

void ScriptedAdSdk::SetAdViewBackgroundColor(AdFormat format, std::string_view adUnitId,
                                             const Vector4& color) {
    // %g prints at most 13 characters for a double, so four numbers with their leading spaces and
    // the final NUL need at most 57 bytes. A colour of 0.5, 1, 0, 1 becomes " 0.5 1 0 1".
    char rgba[64];
    std::snprintf(rgba, sizeof rgba, " %g %g %g %g", color.r, color.g, color.b, color.a);
    Record(Unit("SetAdViewBackgroundColor", format, adUnitId) + rgba);
}

void ScriptedAdSdk::ShowAdView(AdFormat format, std::string_view adUnitId) {
    Record(Unit("ShowAdView", format, adUnitId));
}

void ScriptedAdSdk::HideAdView(AdFormat format, std::string_view adUnitId) {
    Record(Unit("HideAdView", format, adUnitId));
}

void ScriptedAdSdk::UpdateAdViewPosition(AdFormat format, std::string_view adUnitId,
                                         AdViewPosition position) {
    Record(Unit("UpdateAdViewPosition", format, adUnitId) + " " + PositionName(position));
}

void ScriptedAdSdk::LoadAd(AdFormat format, std::string_view adUnitId) {
    Record(Unit("LoadAd", format, adUnitId));
}

bool ScriptedAdSdk::IsAdReady(AdFormat format, std::string_view /*adUnitId*/) const {
    return ready_[static_cast<int>(format)];
}

void ScriptedAdSdk::ShowAd(AdFormat format, std::string_view adUnitId) {
    Record(Unit("ShowAd", format, adUnitId));
}

int ScriptedAdSdk::CountCalls(std::string_view prefix) const {
    int n = 0;
    // The match is on plain text, so "ShowAd" also counts "ShowAdView" lines; pass "ShowAd " with
    // the space to count only the former.
    for (const std::string& c : calls_) n += c.starts_with(prefix) ? 1 : 0;
    return n;
}

bool ScriptedAdSdk::FireSdkInitialized() {
    // The state changes before the listener runs, so the listener sees IsInitialized() as true; it
    // changes even when no listener is set.
    initialized_ = true;
    if (!onInitialized_) return false;
    // Calling a copy lets the listener replace onInitialized_ without destroying the function that
    // is running.
    std::function<void()> listener = onInitialized_;
    listener();
    return true;
}

bool ScriptedAdSdk::Fire(AdFormat format, AdEventKind kind, const std::string& adUnitId, int errorCode,
                         const AdReward& reward) {
    return Deliver(events_[static_cast<int>(format)], kind, adUnitId, errorCode, reward);
}

}  // namespace eng::sdk
