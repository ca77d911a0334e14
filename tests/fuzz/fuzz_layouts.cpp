// The background and field-item layout readers; the first byte picks one.
#include <cstddef>
#include <cstdint>
#include <string>

#include "src/board/FieldItemLayoutBuilder.h"
#include "src/board/StageBackgroundBuilder.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Without a first byte there is no selector, and size - 1 would wrap around to a huge length.
    if (size < 1) return 0;
    const auto json = fuzz::Json(fuzz::Text(data + 1, size - 1));
    if (!json) return 0;
    std::string error;
    // Even bytes pick the background reader, odd ones the field items.
    if (data[0] % 2 == 0) {
        StageBackgroundBuilder::FromJson(*json, error);
    } else {
        FieldItemLayoutBuilder::FromJson(*json, error);
    }
    return 0;
}
