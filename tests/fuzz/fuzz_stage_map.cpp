// The stage map reader and the validator behind `stagetool validate`, on the shipped
// catalogue and table: any text gives problems or none, never a crash.
#include <cstddef>
#include <cstdint>

#include "src/stagekit/StageValidator.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Json("{}");  // quiets the log
    static const StageValidator validator(RAILSKETCH_SOURCE_ASSETS);
    validator.CheckStageText(fuzz::Text(data, size), "Stage01");
    return 0;
}
