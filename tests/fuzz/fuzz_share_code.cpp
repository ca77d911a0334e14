// The share-code reader: any text gives a stage or a reason, never a crash; a stage it
// gives writes back to a code that reads as the same stage. An input starting with '#'
// is taken as a payload behind a sound frame, so that the reader of the fields is reached
// past the checksum.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "src/stagekit/ShareCode.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Json("{}");  // quiets the log
    std::string error;
    const bool payload = size > 0 && data[0] == '#';
    const std::string code0 =
        payload ? ShareCode::Frame(ShareCode::Version, std::vector<uint8_t>(data + 1, data + size))
                : std::string(fuzz::Text(data, size));
    const std::optional<ShareCode::Stage> stage = ShareCode::Decode(code0, error);
    if (!stage) {
        if (error.empty()) std::abort();
        return 0;
    }
    const std::optional<std::string> code = ShareCode::Encode(*stage, error);
    if (!code) return 0;  // a field only a crafted code holds, such as a text too long to write
    std::string again;
    const std::optional<ShareCode::Stage> back = ShareCode::Decode(*code, again);
    if (!back || ShareCode::Encode(*back, again) != code) std::abort();
    return 0;
}
