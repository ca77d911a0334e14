#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string text;
};

// The engine's log: three levels, UTF-8 text kept exactly as given. Messages go
// to stderr unless muted, and to every open LogCapture.
class Log {
public:
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    // Silences stderr (tests and benchmarks); captures still see everything.
    static void SetEchoToStderr(bool echo);
    static bool EchoToStderr();

    // A listener sees every message; returns an id for RemoveListener.
    static int AddListener(std::function<void(const LogEntry&)> listener);
    static void RemoveListener(int id);
};

// Records every message written while it lives; tests read what the game said.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& Entries() const { return entries_; }
    // True when some entry of that level contains the text.
    bool Contains(LogLevel level, std::string_view text) const;
    bool Contains(std::string_view text) const;
    int Count(LogLevel level) const;
    void Clear() { entries_.clear(); }

private:
    int listenerId_;
    std::vector<LogEntry> entries_;
};

}  // namespace eng
