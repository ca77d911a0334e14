#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace eng {

// Copies the store's files to lasting storage after saves, where writing a file is not
// yet keeping it (the browser keeps its files in memory until they are copied to
// IndexedDB). One copy runs at a time: a save during a copy asks for one more copy
// after it, and a failed copy is logged and tried again after a pause that doubles up
// to a limit, so a save is never silently dropped. A copy that does not end within its
// time-out (a full quota can swallow the answer) counts as failed. Main thread only.
class StoreSync {
public:
    // Begins one asynchronous copy; its end comes back through Finished.
    using Starter = std::function<void()>;

    explicit StoreSync(Starter start, double firstRetrySeconds = 1.0, double longestRetrySeconds = 30.0,
                       double copyTimeoutSeconds = 10.0);

    // After a save: copies now, or once the running copy or the pause after a failure ends.
    void Request(double now);
    // The running copy ended; `problem` says why it failed.
    void Finished(bool ok, std::string_view problem, double now);
    // Once a frame: fails a copy past its time-out, and starts the copy a failure put off
    // once its pause is over.
    void Tick(double now);

    bool copying() const { return copying_; }
    // A save is waiting for a copy that has not started yet.
    bool pending() const { return pending_; }
    int failuresInARow() const { return failures_; }
    double retryAt() const { return retryAt_; }

private:
    void Begin(double now);

    Starter start_;
    double firstRetry_;
    double longestRetry_;
    double copyTimeout_;
    double startedAt_ = 0;
    bool copying_ = false;
    bool pending_ = false;
    int failures_ = 0;
    double retryAt_ = 0;
};

}  // namespace eng
