#pragma once

#include <string>
#include <vector>

#include "engine/platform/ApplicationBackend.h"

namespace eng {

// Remembers what the game asked of the system instead of doing it (tests).
class RecordingApplication final : public ApplicationBackend {
public:
    bool OpenURL(const std::string& url) override {
        openedUrls_.push_back(url);
        return true;
    }
    void Quit() override { ++quitRequests_; }

    const std::vector<std::string>& OpenedUrls() const { return openedUrls_; }
    int QuitRequests() const { return quitRequests_; }

private:
    std::vector<std::string> openedUrls_;
    int quitRequests_ = 0;
};

}  // namespace eng
