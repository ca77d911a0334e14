// The data-table readers and the ad settings; the first byte picks the reader, so one
// corpus covers them all.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/sdk/AdSettings.h"
#include "src/board/StageColorData.h"
#include "src/board/StageDataConfig.h"
#include "src/board/StageIdeaData.h"
#include "src/economy/PriceData.h"
#include "src/economy/ResultTables.h"
#include "src/economy/SelectSkinData.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The selector byte must exist before data[0] is read and size - 1 is taken.
    if (size < 1) return 0;
    const auto json = fuzz::Json(fuzz::Text(data + 1, size - 1));
    if (!json) return 0;
    std::string error;
    // The remainder spreads the 256 byte values evenly, 32 to a reader. ASCII digits work as
    // readable selectors: '0' is 48 and 48 % 8 = 0, so '0' to '7' pick the readers in order.
    switch (data[0] % 8) {
        case 0:
            StageDataConfig::FromJson(*json, error);
            break;
        case 1:
            StageColorData::FromJson(*json, error);
            break;
        case 2:
            GetCoinData::FromJson(*json, error);
            break;
        case 3:
            SurpriseData::FromJson(*json, error);
            break;
        case 4:
            SelectSkinData::FromJson(*json, error);
            break;
        case 5:
            PriceData::FromJson(*json, error);
            break;
        case 6:
            StageIdeaData::FromJson(*json, error);
            break;
        // Reached just for remainder 7, as the cases above cover 0 to 6.
        default:
            eng::sdk::AdSettings::Parse(*json, "fuzz input");
            break;
    }
    return 0;
}
