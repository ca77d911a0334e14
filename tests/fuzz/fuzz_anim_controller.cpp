// The animator-controller reader.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/anim/AnimatorController.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Json("{}");  // quiets the log
    std::string error;
    // Result and error text are dropped: rejecting the input is fine, and what counts is that
    // parsing returns.
    eng::AnimatorController::ParseText(fuzz::Text(data, size), "fuzz input", error);
    return 0;
}
