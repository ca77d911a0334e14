/*
 * Derives a reachability status from local state. Current() tries the forced-offline switches
 * first, then asks the browser or runs the getifaddrs list through Classify. A failed query reads
 * as not reachable.
 */
#include "engine/platform/NetworkReachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core/Log.h"

namespace eng {

namespace {

bool& ForcedSetting() {
    static bool forced = false;
    return forced;
}

bool EnvironmentSaysOffline() {
    const char* value = std::getenv("RAILSKETCH_OFFLINE");
    // Only the exact text 1 counts; unset or "true" does not force anything.
    return value && std::strcmp(value, "1") == 0;
}

}  // namespace

void NetworkReachability::SetForcedOffline(bool offline) { ForcedSetting() = offline; }

// Either switch is enough, so SetForcedOffline(false) does not lift the environment variable.
bool NetworkReachability::ForcedOffline() { return ForcedSetting() || EnvironmentSaysOffline(); }

NetworkReachability::Status NetworkReachability::Classify(const ifaddrs* interfaces) {
    constexpr unsigned kWanted = IFF_UP | IFF_RUNNING;
    for (const ifaddrs* i = interfaces; i; i = i->ifa_next) {
        // getifaddrs may list an interface without an address, so this test must come before
        // sa_family is read.
        if (!i->ifa_addr) continue;
        if ((i->ifa_flags & kWanted) != kWanted || (i->ifa_flags & IFF_LOOPBACK)) continue;
        const int family = i->ifa_addr->sa_family;
        // An interface has one entry per address, so entries of other families are passed over and
        // a later IPv4 or IPv6 entry can still match.
        if (family == AF_INET || family == AF_INET6) return Status::ReachableViaLocalAreaNetwork;
    }
    return Status::NotReachable;
}

NetworkReachability::Status NetworkReachability::Current() {
    if (ForcedOffline()) return Status::NotReachable;
#ifdef __EMSCRIPTEN__
    // A page sees no interfaces, only whether the browser is online.
    return EM_ASM_INT({ return navigator.onLine ? 1 : 0; }) ? Status::ReachableViaLocalAreaNetwork
                                                           : Status::NotReachable;
#endif
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        Log::Warning(std::string("NetworkReachability: getifaddrs failed: ") + std::strerror(errno));
        return Status::NotReachable;
    }
    const Status status = Classify(list);
    // The list belongs to the caller; Classify keeps no pointer into it, so it can be freed before
    // the status is returned.
    freeifaddrs(list);
    return status;
}

std::string_view NetworkReachability::Name(Status status) {
    switch (status) {
        case Status::NotReachable:
            return "NotReachable";
        case Status::ReachableViaCarrierDataNetwork:
            return "ReachableViaCarrierDataNetwork";
        case Status::ReachableViaLocalAreaNetwork:
            return "ReachableViaLocalAreaNetwork";
    }
    // Reached only by a value outside the enum, such as one cast from an integer.
    return "Unknown";
}

}  // namespace eng
