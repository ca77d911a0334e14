/*
 * Listens to the engine log for as long as the object lives, keeps the newest lines in a bounded
 * queue with running counts per level, and picks out lines by level and text on request.
 */
#include "src/debug/LogHistory.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Engine.h"

namespace {

// tolower is undefined for negative values other than EOF, and bytes of UTF-8 text can be negative
// as plain char; hence the unsigned cast.
char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

bool ContainsIgnoringCase(std::string_view text, std::string_view part) {
    if (part.empty()) return true;
    const auto it = std::search(text.begin(), text.end(), part.begin(), part.end(),
                                [](char a, char b) { return Lower(a) == Lower(b); });
    return it != text.end();
}

}  // namespace

LogHistory::LogHistory(size_t limit) : limit_(std::max<size_t>(limit, 1)) {
    // The listener captures this, so the destructor has to remove it.
    listenerId_ = eng::Log::AddListener([this](const eng::LogEntry& entry) { Add(entry.level, entry.text); });
}

LogHistory::~LogHistory() { eng::Log::RemoveListener(listenerId_); }

void LogHistory::Add(eng::LogLevel level, std::string_view text) {
    eng::Engine* engine = eng::Engine::TryCurrent();
    lines_.push_back(Line{level, engine ? engine->time().frameCount : 0, std::string(text)});
    // Trimming does not lower the counts: with a limit of 2, three Info lines leave two in the
    // queue and Count at 3.
    ++counts_[static_cast<size_t>(level)];
    while (lines_.size() > limit_) lines_.pop_front();
}

void LogHistory::Clear() {
    lines_.clear();
    counts_ = {};
}

bool LogHistory::Passes(const Line& line, const Filter& filter) {
    switch (line.level) {
        case eng::LogLevel::Info:
            if (!filter.info) return false;
            break;
        case eng::LogLevel::Warning:
            if (!filter.warning) return false;
            break;
        case eng::LogLevel::Error:
            if (!filter.error) return false;
            break;
    }
    return ContainsIgnoringCase(line.text, filter.text);
}

// The indices go stale once Clear runs or Add drops the oldest line, which shifts the rest down by
// one.
std::vector<size_t> LogHistory::Filtered(const Filter& filter) const {
    std::vector<size_t> out;
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (Passes(lines_[i], filter)) out.push_back(i);
    }
    return out;
}
