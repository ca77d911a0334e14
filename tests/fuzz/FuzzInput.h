#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/storage/ResourceLoader.h"

namespace fuzz {

// The bytes as the readers get a file's text.
inline std::string_view Text(const uint8_t* data, size_t size) {
    return std::string_view(reinterpret_cast<const char*>(data), size);
}

// Parsed as the resource loader parses a data file; the log stays quiet (every
// malformed input logs, which would drown the fuzzer's own output).
inline std::optional<nlohmann::json> Json(std::string_view text) {
    static const bool quiet = (eng::Log::SetEchoToStderr(false), true);
    (void)quiet;
    return eng::ResourceLoader::ParseJson(text, "fuzz input");
}

}  // namespace fuzz
