/*
 * Keeps the game's one app-events SDK in a function-local static, created on first use, and
 * refills it with a LocalAppEvents whenever Instance finds it empty.
 */
#include "engine/sdk/AppEvents.h"

#include "engine/sdk/LocalAppEvents.h"

namespace eng::sdk {

namespace {

std::shared_ptr<AppEvents>& Current() {
    static std::shared_ptr<AppEvents> sdk;
    return sdk;
}

}  // namespace

void AppEvents::SetInstance(std::shared_ptr<AppEvents> sdk) { Current() = std::move(sdk); }

std::shared_ptr<AppEvents> AppEvents::Instance() {
    std::shared_ptr<AppEvents>& sdk = Current();
    if (!sdk) sdk = std::make_shared<LocalAppEvents>();
    return sdk;
}

}  // namespace eng::sdk
