#pragma once

#include <string>

namespace eng {

// A loaded scene, as the active-scene notification reports it. Handle 0 is none.
struct Scene {
    int handle = 0;
    std::string name;
    bool IsValid() const { return handle != 0; }
};

}  // namespace eng
