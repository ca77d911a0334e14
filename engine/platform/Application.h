#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/platform/ApplicationBackend.h"

namespace eng {

// The application as the game sees it: quitting and opening web pages. The default
// backend is SystemApplication. Main thread only.
class Application {
public:
    static void SetBackend(std::shared_ptr<ApplicationBackend> backend);
    static std::shared_ptr<ApplicationBackend> Backend();

    // Opens the address in the system browser. Only http and https addresses with a
    // host and no spaces or control characters are passed on; anything else is
    // refused with a logged error. True when the backend took it.
    static bool OpenURL(std::string_view url);
    // The check OpenURL makes; on refusal `problem` says why.
    static bool IsOpenableUrl(std::string_view url, std::string& problem);

    // Asks the application to end (the frame loop stops after this frame).
    static void Quit();
};

}  // namespace eng
