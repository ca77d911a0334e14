#pragma once

#include <memory>
#include <string>

namespace eng {

// A GLES 3 context on Mesa's surfaceless EGL platform: no window system needed.
class EglSurfaceless {
public:
    // Null with the reason in `error` when EGL, the platform or a GLES 3 context is missing.
    static std::unique_ptr<EglSurfaceless> Create(std::string& error);
    ~EglSurfaceless();
    EglSurfaceless(const EglSurfaceless&) = delete;
    EglSurfaceless& operator=(const EglSurfaceless&) = delete;

    bool MakeCurrent();

private:
    EglSurfaceless() = default;
    void* display_ = nullptr;
    void* context_ = nullptr;
};

}  // namespace eng
