/*
 * Passes quit and web page requests to one process-wide backend. OpenURL runs IsOpenableUrl first
 * and hands the address on only if it passes; a refusal is logged through Printable and returns
 * false. The checks run in the order scheme, length, characters, host, and the first failure sets
 * the problem text.
 */
#include "engine/platform/Application.h"

#include <cctype>

#include "engine/core/Log.h"
#include "engine/platform/SystemApplication.h"

namespace eng {

namespace {

constexpr size_t kMaxUrlLength = 2048;

// Fills an empty slot on each call, so callers can dereference the result unchecked; it is a
// reference so that SetBackend can assign through it.
std::shared_ptr<ApplicationBackend>& Current() {
    static std::shared_ptr<ApplicationBackend> backend;
    if (!backend) backend = std::make_shared<SystemApplication>();
    return backend;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        // Only the text is lowered, so the prefix must be given in lower case. The unsigned char
        // cast keeps tolower defined for bytes above 0x7f.
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

// Log lines stay one line whatever the caller passed.
std::string Printable(std::string_view url) {
    std::string out;
    for (char c : url.substr(0, 200)) {
        const auto u = static_cast<unsigned char>(c);
        out += (u < 0x20 || u == 0x7f) ? '?' : c;
    }
    if (url.size() > 200) out += "...";
    return out;
}

}  // namespace

void Application::SetBackend(std::shared_ptr<ApplicationBackend> backend) {
    Current() = backend ? std::move(backend) : std::make_shared<SystemApplication>();
}

std::shared_ptr<ApplicationBackend> Application::Backend() { return Current(); }

bool Application::IsOpenableUrl(std::string_view url, std::string& problem) {
    size_t schemeLength = 0;
    if (StartsWithNoCase(url, "https://")) {
        schemeLength = 8;
    } else if (StartsWithNoCase(url, "http://")) {
        schemeLength = 7;
    } else {
        problem = "only http and https addresses are opened";
        return false;
    }
    if (url.size() > kMaxUrlLength) {
        problem = "the address is longer than 2048 characters";
        return false;
    }
    for (char c : url) {
        const auto u = static_cast<unsigned char>(c);
        // Bytes from 0x80 up pass, so unescaped UTF-8 is accepted.
        if (u <= 0x20 || u == 0x7f) {
            problem = "the address contains a space or a control character";
            return false;
        }
    }
    const std::string_view rest = url.substr(schemeLength);
    // A delimiter right after the scheme means an empty host, with only a path, query, fragment or
    // port following.
    if (rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#' ||
        rest.front() == ':') {
        problem = "the address has no host";
        return false;
    }
    return true;
}

bool Application::OpenURL(std::string_view url) {
    std::string problem;
    if (!IsOpenableUrl(url, problem)) {
        Log::Error("Application.OpenURL refused \"" + Printable(url) + "\": " + problem);
        return false;
    }
    return Current()->OpenURL(std::string(url));
}

void Application::Quit() { Current()->Quit(); }

}  // namespace eng
