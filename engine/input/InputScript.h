#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

namespace eng {

// Scripted input for headless runs, and the format of --record / --replay: per frame
// a finger going down, moving or going up at a screen position (bottom-left origin),
// or a key press. Frames between a finger's entries hold it still. As text, one
// entry a line, '#' starts a comment:
//   <frame> Began|Moved|Ended|Canceled <x> <y>
//   <frame> Key <KeyCode name>
class InputScript {
public:
    struct Entry {
        enum class Kind { Touch, Key };
        int64_t frame = 0;
        Kind kind = Kind::Touch;
        TouchPhase phase = TouchPhase::Began;
        Vector2 position{0, 0};
        KeyCode key = KeyCode::None;

        bool operator==(const Entry&) const = default;
    };

    // Entries stay in frame order; entries of one frame keep the order they came in.
    // Stationary is implied and refused here (returns false).
    bool AddTouch(int64_t frame, TouchPhase phase, Vector2 position);
    void Down(int64_t frame, Vector2 position) { AddTouch(frame, TouchPhase::Began, position); }
    void Move(int64_t frame, Vector2 position) { AddTouch(frame, TouchPhase::Moved, position); }
    void Up(int64_t frame, Vector2 position) { AddTouch(frame, TouchPhase::Ended, position); }
    void AddKey(int64_t frame, KeyCode key);

    const std::vector<Entry>& Entries() const { return entries_; }
    bool Empty() const { return entries_.empty(); }
    bool operator==(const InputScript&) const = default;

    std::string ToText() const;
    // None with `error` naming the line when the text is malformed.
    static std::optional<InputScript> Parse(std::string_view text, std::string& error);

    // Files: failures are logged and give false / none.
    bool Save(const std::filesystem::path& file) const;
    static std::optional<InputScript> Load(const std::filesystem::path& file);

private:
    void Insert(Entry entry);

    std::vector<Entry> entries_;
};

}  // namespace eng
