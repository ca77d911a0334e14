// The --replay / --record script parser, and the text it writes back parsing the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/input/InputScript.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    const auto script = eng::InputScript::Parse(fuzz::Text(data, size), error);
    if (!script) return 0;
    const auto again = eng::InputScript::Parse(script->ToText(), error);
    if (!again || again->Entries().size() != script->Entries().size()) std::abort();
    return 0;
}
