/*
 * Sends each message to stderr and to registered listeners, with the echo flag and the listener
 * map held in one process-wide state. The level methods all go through Write, which echoes first
 * and then passes one shared entry to the listeners in id order. LogCapture is itself a listener
 * that stores a copy of each entry until it is destroyed.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <map>

namespace eng {

namespace {

struct LogState {
    bool echo = true;
    int nextId = 1;
    std::map<int, std::function<void(const LogEntry&)>> listeners;
};

LogState& State() {
    static LogState state;
    return state;
}

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "[info] ";
        case LogLevel::Warning: return "[warning] ";
        case LogLevel::Error: return "[error] ";
    }
    return "";
}

}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
    LogState& state = State();
    if (state.echo) {
        // The precision bounds the read, because a string_view need not end in a null character.
        std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
    }
    if (state.listeners.empty()) return;
    const LogEntry entry{level, std::string(text)};
    // A listener may remove itself while being told; walk a snapshot of the ids.
    std::vector<int> ids;
    for (const auto& [id, fn] : state.listeners) ids.push_back(id);
    for (int id : ids) {
        // Looked up again because an earlier listener may have removed this one; a listener added
        // during the walk first hears the next message.
        auto it = state.listeners.find(id);
        if (it != state.listeners.end()) it->second(entry);
    }
}

void Log::SetEchoToStderr(bool echo) { State().echo = echo; }
bool Log::EchoToStderr() { return State().echo; }

int Log::AddListener(std::function<void(const LogEntry&)> listener) {
    LogState& state = State();
    // Ids are not reused after removal, so a stale id cannot reach a newer listener.
    const int id = state.nextId++;
    state.listeners.emplace(id, std::move(listener));
    return id;
}

void Log::RemoveListener(int id) { State().listeners.erase(id); }

LogCapture::LogCapture()
    : listenerId_(Log::AddListener([this](const LogEntry& e) { entries_.push_back(e); })) {}

// The listener holds a raw this pointer, so it must be gone before entries_ is.
LogCapture::~LogCapture() { Log::RemoveListener(listenerId_); }

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    for (const LogEntry& e : entries_) {
        if (e.level == level && e.text.find(text) != std::string::npos) return true;
    }
    return false;
}

bool LogCapture::Contains(std::string_view text) const {
    for (const LogEntry& e : entries_) {
        if (e.text.find(text) != std::string::npos) return true;
    }
    return false;
}

int LogCapture::Count(LogLevel level) const {
    int n = 0;
    for (const LogEntry& e : entries_) n += e.level == level ? 1 : 0;
    return n;
}

}  // namespace eng
