/*
 * Keeps a list of touch and key entries sorted by frame and converts it to and from a line-based
 * text format. Entries added one at a time go through Insert, which places each in order, while
 * Parse appends the whole text and sorts once at the end. Both ways keep the order of entries
 * within a frame, which matters because a touch may begin and end in the same one. ToText writes
 * floats so that they read back unchanged, so a saved script loads as an equal one. Parse stops at
 * the first bad line and returns no partial script.
 */
#include "engine/input/InputScript.h"

#include <algorithm>
#include <charconv>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace eng {

namespace {

#ifndef _LIBCPP_VERSION
// Without a precision, to_chars writes the shortest text that reads back to the same float, for
// example 0.1 and not 0.100000001. The buffer is ample for that form.
std::string FormatFloat(float value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}
#else
// The browser's libc++ has no floating-point to_chars / from_chars; nine significant
// digits read back to the same float.
std::string FormatFloat(float value) {
    char buffer[32];
    const int n = std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(value));
    return std::string(buffer, n > 0 ? static_cast<size_t>(n) : 0);
}

// Being no template, this overload wins over the one below for a float, while frame numbers still
// go to from_chars. The first test refuses a leading plus or blank, which strtof would accept and
// from_chars does not.
bool ParseNumber(std::string_view text, float& out) {
    if (text.empty() || text.size() > 64 || text.front() == '+' || std::isspace(static_cast<unsigned char>(text.front())))
        return false;
    // strtof needs a terminating zero, which a view into a longer line does not have.
    const std::string copy(text);
    char* end = nullptr;
    // strtof sets errno on a range error but does not clear it on success, so an old value would
    // look like a failure.
    errno = 0;
    const float value = std::strtof(copy.c_str(), &end);
    if (errno == ERANGE || end != copy.c_str() + copy.size()) return false;
    out = value;
    return true;
}
#endif

// The whole word must be a number: "12a" stops after 12 and is refused, and so is a value too
// large for T. No blanks are skipped.
template <class T>
bool ParseNumber(std::string_view text, T& out) {
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, out);
    return result.ec == std::errc() && result.ptr == end;
}

// The words are views into the line and are valid only as long as its text. Runs of blanks count
// as one separator, so "12  Began 3 4" gives four words.
std::vector<std::string_view> SplitWords(std::string_view line) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        const size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        // Blanks at the end of a line leave start at the end with nothing after it; this keeps an
        // empty word out.
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

}  // namespace

void InputScript::Insert(Entry entry) {
    // Finds the first entry of a later frame, so a new entry lands behind those of its own frame:
    // adding frame 3 to 1, 3, 3, 7 puts it just before the 7.
    const auto at = std::upper_bound(entries_.begin(), entries_.end(), entry.frame,
                                     [](int64_t frame, const Entry& e) { return frame < e.frame; });
    entries_.insert(at, entry);
}

bool InputScript::AddTouch(int64_t frame, TouchPhase phase, Vector2 position) {
    // Parse refuses this phase too, so letting it in would produce text that cannot be loaded
    // again.
    if (phase == TouchPhase::Stationary) return false;
    Entry e;
    e.frame = frame;
    e.kind = Entry::Kind::Touch;
    e.phase = phase;
    e.position = position;
    Insert(e);
    return true;
}

// There is no entry for a release: playback turns one key entry into a press and a release.
void InputScript::AddKey(int64_t frame, KeyCode key) {
    Entry e;
    e.frame = frame;
    e.kind = Entry::Kind::Key;
    e.key = key;
    Insert(e);
}

std::string InputScript::ToText() const {
    // The heading starts with '#', so Parse skips it as a comment.
    std::string out = "# railsketch input: frame phase x y | frame Key name\n";
    for (const Entry& e : entries_) {
        out += std::to_string(e.frame);
        if (e.kind == Entry::Kind::Key) {
            out += " Key ";
            out += KeyCodeName(e.key);
        } else {
            out += ' ';
            out += TouchPhaseName(e.phase);
            out += ' ' + FormatFloat(e.position.x) + ' ' + FormatFloat(e.position.y);
        }
        out += '\n';
    }
    return out;
}

// An empty text is valid and gives an empty script. The error string is written only on failure.
std::optional<InputScript> InputScript::Parse(std::string_view text, std::string& error) {
    InputScript script;
    int lineNumber = 0;
    size_t pos = 0;
    // The bound includes the size so that empty text and the end after a final newline pass as one
    // more blank line. Without a final newline, pos becomes size + 1 and the loop ends.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        // Counted before blank and comment lines are skipped, so the number in an error matches
        // the line in the file.
        ++lineNumber;
        if (const size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        // Accepts files with Windows line ends; otherwise the carriage return would stick to the
        // last word.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::vector<std::string_view> words = SplitWords(line);
        if (words.empty()) continue;
        const std::string where = "line " + std::to_string(lineNumber) + ": ";
        int64_t frame = 0;
        if (!ParseNumber(words[0], frame) || frame < 0) {
            error = where + "expected a frame number, got \"" + std::string(words[0]) + "\"";
            return std::nullopt;
        }
        // Tested before the phase, because "Key" is no touch phase and its lines have three words
        // instead of four.
        if (words.size() >= 2 && words[1] == "Key") {
            const std::optional<KeyCode> key = words.size() == 3 ? KeyCodeFromName(words[2]) : std::nullopt;
            // None is refused because playback would silently ignore it.
            if (!key || *key == KeyCode::None) {
                error = where + "expected \"<frame> Key <key name>\"";
                return std::nullopt;
            }
            Entry e;
            e.frame = frame;
            e.kind = Entry::Kind::Key;
            e.key = *key;
            script.entries_.push_back(e);
            continue;
        }
        const std::optional<TouchPhase> phase =
            words.size() >= 2 ? TouchPhaseFromName(words[1]) : std::optional<TouchPhase>{};
        if (!phase || *phase == TouchPhase::Stationary) {
            error = where + "expected Began, Moved, Ended, Canceled or Key";
            return std::nullopt;
        }
        Vector2 position;
        if (words.size() != 4 || !ParseNumber(words[2], position.x) || !ParseNumber(words[3], position.y)) {
            error = where + "expected \"<frame> <phase> <x> <y>\"";
            return std::nullopt;
        }
        // The kind keeps its default, Touch.
        Entry e;
        e.frame = frame;
        e.phase = *phase;
        e.position = position;
        script.entries_.push_back(e);
    }
    // Read in file order, then sorted once: a recording merged out of frame order must
    // not cost an insertion per line. Stable, so one frame's entries keep their order.
    std::stable_sort(script.entries_.begin(), script.entries_.end(),
                     [](const Entry& a, const Entry& b) { return a.frame < b.frame; });
    return script;
}

bool InputScript::Save(const std::filesystem::path& file) const {
    // Binary mode keeps line ends as '\n' on every platform, and an existing file is replaced.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (out) out << ToText();
    // One check covers both a file that did not open and a write that failed.
    if (!out) {
        Log::Error("InputScript: cannot write " + file.string());
        return false;
    }
    return true;
}

std::optional<InputScript> InputScript::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Error("InputScript: cannot read " + file.string());
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::string error;
    std::optional<InputScript> script = Parse(text.str(), error);
    // Parse's message already names the line, so the log gives both file and line.
    if (!script) Log::Error("InputScript: " + file.string() + " " + error);
    return script;
}

}  // namespace eng
