/*
 * Checks that opening links, quitting and vibrating go through replaceable backends, and that
 * network status is worked out from a list of interfaces or forced to offline. Recording backends
 * stand in for the system, and each test that installs one sets the backend to nullptr afterwards,
 * since it is shared by the whole process. Classify gets hand-built lists, and Current is only
 * asked while offline is forced, so the network of the machine running the tests does not matter.
 */
#include <gtest/gtest.h>

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <stdlib.h>
#include <sys/socket.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/NetworkReachability.h"
#include "engine/platform/RecordingApplication.h"
#include "engine/platform/RecordingVibration.h"
#include "engine/platform/Vibration.h"

namespace {

// Stops the log echoing to stderr during a test, so expected errors do not clutter the output,
// while the capture lets the test read what was logged.
class QuietLog : public ::testing::Test {
protected:
    void SetUp() override { eng::Log::SetEchoToStderr(false); }
    void TearDown() override { eng::Log::SetEchoToStderr(true); }
    eng::LogCapture log;
};

struct UrlCase {
    std::string url;
    bool opened;
};

class OpenUrlTest : public QuietLog, public ::testing::WithParamInterface<UrlCase> {
protected:
    void SetUp() override {
        QuietLog::SetUp();
        recorder = std::make_shared<eng::RecordingApplication>();
        eng::Application::SetBackend(recorder);
    }
    void TearDown() override {
        // Undoes SetUp in reverse order. The fixture holds its own reference to the recorder, so
        // clearing the backend does not destroy it early.
        eng::Application::SetBackend(nullptr);
        QuietLog::TearDown();
    }
    std::shared_ptr<eng::RecordingApplication> recorder;
};

TEST_P(OpenUrlTest, OnlyWebAddressesReachTheSystem) {
    const UrlCase& c = GetParam();
    EXPECT_EQ(eng::Application::OpenURL(c.url), c.opened);
    if (c.opened) {
        EXPECT_EQ(recorder->OpenedUrls(), std::vector<std::string>{c.url});
        EXPECT_EQ(log.Count(eng::LogLevel::Error), 0);
    } else {
        // A refusal has two halves: nothing reaches the backend, and an error is logged.
        EXPECT_TRUE(recorder->OpenedUrls().empty());
        EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "Application.OpenURL refused"));
    }
}

// The accepted rows show that the scheme's case does not matter. The refused ones cover other
// schemes, a missing host, spaces and line breaks, text shaped like a command-line option, and an
// overlong address of 20 + 3000 characters.
INSTANTIATE_TEST_SUITE_P(
    Urls, OpenUrlTest,
    ::testing::Values(UrlCase{"https://example.com/terms", true}, UrlCase{"http://example.com", true},
                      UrlCase{"HTTPS://EXAMPLE.COM/a?b=c#d", true}, UrlCase{"file:///etc/passwd", false},
                      UrlCase{"javascript:alert(1)", false}, UrlCase{"mailto:someone@example.com", false},
                      UrlCase{"ftp://example.com", false}, UrlCase{"https://", false},
                      UrlCase{"https:///etc/passwd", false}, UrlCase{"http://exa mple.com", false},
                      UrlCase{"https://example.com\n--new-window", false}, UrlCase{"", false},
                      UrlCase{" https://example.com", false}, UrlCase{"--help", false},
                      UrlCase{"https://example.com/" + std::string(3000, 'a'), false}));

TEST_F(QuietLog, QuitGoesToTheBackend) {
    auto recorder = std::make_shared<eng::RecordingApplication>();
    eng::Application::SetBackend(recorder);
    eng::Application::Quit();
    // An EXPECT rather than an ASSERT, so the backend is still reset below if the count is wrong.
    EXPECT_EQ(recorder->QuitRequests(), 1);
    eng::Application::SetBackend(nullptr);
}

TEST_F(QuietLog, VibrationGoesToItsBackendOrNowhere) {
    auto recorder = std::make_shared<eng::RecordingVibration>();
    eng::Vibration::SetBackend(recorder);
    eng::Vibration::Vibrate(30);
    eng::Vibration::Vibrate(400);
    EXPECT_EQ(recorder->Requests(), (std::vector<int64_t>{30, 400}));

    eng::Vibration::SetBackend(nullptr);
    EXPECT_FALSE(eng::Vibration::HasVibrator());
    eng::Vibration::Vibrate(60);
    eng::Vibration::Vibrate(60);
    // Still the two requests from before: the later calls did not reach the detached recorder.
    EXPECT_EQ(recorder->Requests().size(), 2u);
    EXPECT_EQ(log.Entries().size(), 1u);  // said once, not per request
}

// A list of interfaces as getifaddrs gives it.
class Interfaces {
public:
    Interfaces& Add(const char* name, unsigned flags, int family) {
        // Each entry is allocated on its own, so its address stays fixed when the vector grows.
        // The nodes point into their own entry and at each other, and storing entries by value
        // would leave those pointers dangling.
        auto& entry = entries_.emplace_back(std::make_unique<Entry>());
        entry->name = name;
        entry->address.ss_family = static_cast<sa_family_t>(family);
        entry->node.ifa_name = entry->name.data();
        entry->node.ifa_flags = flags;
        // A negative family stands for an interface without an address, which getifaddrs reports
        // as a null ifa_addr.
        entry->node.ifa_addr = family < 0 ? nullptr : reinterpret_cast<sockaddr*>(&entry->address);
        if (entries_.size() > 1) entries_[entries_.size() - 2]->node.ifa_next = &entry->node;
        // Allows chaining on a temporary. The list lives only as long as this object, which in the
        // tests is until the full expression around Classify ends.
        return *this;
    }
    const ifaddrs* List() const { return entries_.empty() ? nullptr : &entries_.front()->node; }

private:
    struct Entry {
        std::string name;
        sockaddr_storage address{};
        // Zeroed, so ifa_next stays null and the last entry ends the list.
        ifaddrs node{};
    };
    std::vector<std::unique_ptr<Entry>> entries_;
};

TEST(NetworkReachabilityTest, OnlyARunningNonLoopbackAddressCounts) {
    using Status = eng::NetworkReachability::Status;
    constexpr unsigned kUp = IFF_UP | IFF_RUNNING;
    EXPECT_EQ(eng::NetworkReachability::Classify(nullptr), Status::NotReachable);
    EXPECT_EQ(eng::NetworkReachability::Classify(Interfaces().Add("lo", kUp | IFF_LOOPBACK, AF_INET).List()),
              Status::NotReachable);
    EXPECT_EQ(eng::NetworkReachability::Classify(Interfaces().Add("eth0", IFF_UP, AF_INET).List()),
              Status::NotReachable);  // cable out
    EXPECT_EQ(eng::NetworkReachability::Classify(
                  Interfaces().Add("eth0", kUp, AF_PACKET).Add("eth0", kUp, -1).List()),
              Status::NotReachable);  // no address yet
    // The loopback entry comes first, so it must be skipped without ending the search. An IPv6
    // address alone is enough.
    EXPECT_EQ(eng::NetworkReachability::Classify(
                  Interfaces().Add("lo", kUp | IFF_LOOPBACK, AF_INET6).Add("wlan0", kUp, AF_INET6).List()),
              Status::ReachableViaLocalAreaNetwork);
    EXPECT_EQ(eng::NetworkReachability::Classify(Interfaces().Add("eth0", kUp, AF_INET).List()),
              Status::ReachableViaLocalAreaNetwork);
}

TEST(NetworkReachabilityTest, ForcedOfflineBySettingOrEnvironment) {
    using Status = eng::NetworkReachability::Status;
    // Cleared first, so a value inherited from the shell cannot decide the checks on the setting.
    unsetenv("RAILSKETCH_OFFLINE");
    eng::NetworkReachability::SetForcedOffline(true);
    EXPECT_EQ(eng::NetworkReachability::Current(), Status::NotReachable);
    eng::NetworkReachability::SetForcedOffline(false);
    EXPECT_FALSE(eng::NetworkReachability::ForcedOffline());

    setenv("RAILSKETCH_OFFLINE", "1", 1);
    EXPECT_TRUE(eng::NetworkReachability::ForcedOffline());
    EXPECT_EQ(eng::NetworkReachability::Current(), Status::NotReachable);
    // The value counts, not just the variable's presence: "0" does not force offline.
    setenv("RAILSKETCH_OFFLINE", "0", 1);
    EXPECT_FALSE(eng::NetworkReachability::ForcedOffline());
    // The environment is shared by the process, so it is cleaned up for the tests that follow.
    unsetenv("RAILSKETCH_OFFLINE");
}

}  // namespace
