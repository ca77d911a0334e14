/*
 * Translates key codes to text names and back through one table indexed by the enum's value.
 */
#include "engine/input/KeyCode.h"

#include <array>

namespace eng {

namespace {
// Keep the entries in enum order; a missing one would leave an empty string at the end of the
// table.
constexpr std::array<std::string_view, kKeyCodeCount> kNames{
    "None",      "Escape",    "Return",     "Space", "Backspace", "Tab", "UpArrow",
    "DownArrow", "LeftArrow", "RightArrow", "F1",    "F2",        "F3",  "F4",
};
}  // namespace

std::string_view KeyCodeName(KeyCode key) {
    const int i = static_cast<int>(key);
    return i >= 0 && i < kKeyCodeCount ? kNames[static_cast<size_t>(i)] : "None";
}

std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
    for (int i = 0; i < kKeyCodeCount; ++i) {
        if (kNames[static_cast<size_t>(i)] == name) return static_cast<KeyCode>(i);
    }
    return std::nullopt;
}

}  // namespace eng
