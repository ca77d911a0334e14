#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"

// The engine's log as the on-screen viewer shows it: every line since the tools
// started (the oldest dropped beyond a limit), counted per level, filtered by level
// and by text.
class LogHistory {
public:
    struct Line {
        eng::LogLevel level;
        int64_t frame;
        std::string text;
    };
    struct Filter {
        bool info = true;
        bool warning = true;
        bool error = true;
        std::string text;  // a line passes when it contains this (any case for ASCII)
    };

    explicit LogHistory(size_t limit = 5000);
    ~LogHistory();
    LogHistory(const LogHistory&) = delete;
    LogHistory& operator=(const LogHistory&) = delete;

    void Add(eng::LogLevel level, std::string_view text);
    void Clear();
    const std::deque<Line>& lines() const { return lines_; }
    // Lines of the level since the last Clear, those dropped by the limit included.
    int Count(eng::LogLevel level) const { return counts_[static_cast<size_t>(level)]; }
    // Indices into lines() of the lines the filter lets through, oldest first.
    std::vector<size_t> Filtered(const Filter& filter) const;

    static bool Passes(const Line& line, const Filter& filter);

private:
    size_t limit_;
    std::deque<Line> lines_;
    std::array<int, 3> counts_{};
    int listenerId_ = 0;
};
