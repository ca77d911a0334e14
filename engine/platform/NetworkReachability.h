#pragma once

#include <string_view>

struct ifaddrs;

namespace eng {

// Whether the internet can be reached, the way a phone reports it. On Linux: any
// interface that is up and running, not loopback, with an IPv4 or IPv6 address counts
// as the local area network; a machine has no carrier data network. No request is
// sent. Forced offline by SetForcedOffline(true) or RAILSKETCH_OFFLINE=1.
class NetworkReachability {
public:
    enum class Status { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

    // Asks the interfaces every time; cheap enough for button presses.
    static Status Current();
    static void SetForcedOffline(bool offline);
    // True when forced by the setting or by the environment variable.
    static bool ForcedOffline();
    // The rule Current() applies to the interface list (kept apart for tests).
    static Status Classify(const ifaddrs* interfaces);
    static std::string_view Name(Status status);
};

}  // namespace eng
