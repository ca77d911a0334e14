#pragma once

#include <sys/types.h>
#include <string>
#include <vector>

#include "engine/platform/ApplicationBackend.h"

namespace eng {

// The desktop: URLs go to xdg-open (started directly with an argument vector, never
// through a shell); quitting ends the current engine's run.
class SystemApplication final : public ApplicationBackend {
public:
    SystemApplication() = default;
    ~SystemApplication() override;
    SystemApplication(const SystemApplication&) = delete;
    SystemApplication& operator=(const SystemApplication&) = delete;

    bool OpenURL(const std::string& url) override;
    void Quit() override;

private:
    // Children are reaped without blocking whenever we come by again.
    void ReapChildren();

    std::vector<pid_t> children_;
};

}  // namespace eng
