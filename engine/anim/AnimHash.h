#pragma once

#include <cstdint>
#include <string_view>

namespace eng {

// CRC-32 (IEEE) of the UTF-8 text, as a signed int. State paths, state names and
// parameter names are all hashed this way, so a hash is stable across runs and builds.
int AnimHash(std::string_view text);

}  // namespace eng
