#pragma once

#include <optional>
#include <string_view>

namespace eng {

// The keys the game and its debug tools ask about. Escape is also the phone's back
// key (SDL_SCANCODE_AC_BACK).
enum class KeyCode {
    None,
    Escape,
    Return,
    Space,
    Backspace,
    Tab,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    F1,
    F2,
    F3,
    F4,
};

inline constexpr int kKeyCodeCount = static_cast<int>(KeyCode::F4) + 1;

std::string_view KeyCodeName(KeyCode key);
std::optional<KeyCode> KeyCodeFromName(std::string_view name);

}  // namespace eng
