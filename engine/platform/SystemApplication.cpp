/*
 * Opens addresses through a child process, or a browser tab under Emscripten, and forwards
 * quitting to the current engine if there is one. Started process ids wait in children_ until
 * ReapChildren finds them finished.
 */
#include "engine/platform/SystemApplication.h"

#include <spawn.h>
#include <sys/wait.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <cstring>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

extern char** environ;

namespace eng {

SystemApplication::~SystemApplication() { ReapChildren(); }

bool SystemApplication::OpenURL(const std::string& url) {
#ifdef __EMSCRIPTEN__
    // A new tab; the game's page stays.
    const int opened = EM_ASM_INT({ return window.open(UTF8ToString($0), "_blank", "noopener") ? 1 : 0; },
                                  url.c_str());
    if (!opened) Log::Warning("Application.OpenURL: the browser did not open " + url);
    return true;
#else
    ReapChildren();
    // argv takes non-const char pointers, hence the local copies of both strings.
    std::string program = "xdg-open";
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    const int error = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    // posix_spawnp returns its error code directly, so errno is not consulted. Success means the
    // process started, not that a page was shown.
    if (error != 0) {
        Log::Error("Application.OpenURL: cannot start xdg-open: " + std::string(std::strerror(error)));
        return false;
    }
    children_.push_back(pid);
    return true;
#endif
}

void SystemApplication::Quit() {
    ReapChildren();
    if (Engine* engine = Engine::TryCurrent()) engine->Quit();
}

void SystemApplication::ReapChildren() {
    std::erase_if(children_, [](pid_t pid) {
        int status = 0;
        const pid_t done = waitpid(pid, &status, WNOHANG);
        // waitpid gives 0 while the child still runs, which keeps it listed; an error drops it, as
        // there is nothing left to wait for.
        return done == pid || done < 0;
    });
}

}  // namespace eng
