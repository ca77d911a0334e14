// The tile catalogue reader.
#include <cstddef>
#include <cstdint>
#include <string>

#include "src/board/TileCatalogue.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto json = fuzz::Json(fuzz::Text(data, size));
    // Text that does not parse as JSON ends here, so the reader is handed parsed documents alone.
    if (!json) return 0;
    std::string error;
    TileCatalogue::FromJson(*json, error);
    return 0;
}
