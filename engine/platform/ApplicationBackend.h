#pragma once

#include <string>

namespace eng {

// What the operating system does for Application. Main thread only.
class ApplicationBackend {
public:
    virtual ~ApplicationBackend() = default;
    // Opens an address already checked by Application::OpenURL; false when it could not.
    virtual bool OpenURL(const std::string& url) = 0;
    virtual void Quit() = 0;
};

}  // namespace eng
