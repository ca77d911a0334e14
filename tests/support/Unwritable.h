#pragma once

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

// Folders and disks that take no writes, made real for a child process even when the
// tests run as root (who writes anywhere): the child runs as "nobody" in a folder that
// "nobody" cannot write, or under a file size limit that fails writes as a full disk does.
namespace test {

inline constexpr uid_t kNobody = 65534;

// The folder takes no new files from a child that called BecomeNobody(); its files stay
// writable when `filesWritable` (only the folder was made read-only), else they are not.
inline void MakeReadOnlyForChild(const std::filesystem::path& folder, bool filesWritable) {
    namespace fs = std::filesystem;
    if (geteuid() == 0) {
        // The child must reach the folder through its parents (mkdtemp makes them 0700).
        for (fs::path up = folder; up.has_relative_path(); up = up.parent_path()) {
            struct stat st {};
            if (stat(up.c_str(), &st) == 0 && st.st_uid == 0) chmod(up.c_str(), (st.st_mode & 07777) | 0755);
            if (up == fs::temp_directory_path()) break;
        }
        for (const auto& entry : fs::directory_iterator(folder)) {
            chmod(entry.path().c_str(), 0644);
            if (filesWritable && chown(entry.path().c_str(), kNobody, kNobody) != 0) return;
        }
        chmod(folder.c_str(), 0755);
    } else {
        for (const auto& entry : fs::directory_iterator(folder)) {
            chmod(entry.path().c_str(), filesWritable ? 0644 : 0444);
        }
        chmod(folder.c_str(), 0555);
    }
}

// Gives the folder and its files back to the tests.
inline void MakeWritableAgain(const std::filesystem::path& folder) {
    chmod(folder.c_str(), 0777);
    for (const auto& entry : std::filesystem::directory_iterator(folder)) chmod(entry.path().c_str(), 0666);
}

// In a child: drops root, so folder permissions hold. False when it could not.
inline bool BecomeNobody() {
    if (geteuid() != 0) return true;
    return setgid(kNobody) == 0 && setuid(kNobody) == 0;
}

// While it lives, no file of this process grows past `bytes` (the write fails with
// EFBIG instead of the signal), as on a disk with no space left.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previousSignal_ = signal(SIGXFSZ, SIG_IGN);
        rlimit limited = saved_;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        signal(SIGXFSZ, previousSignal_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    sighandler_t previousSignal_ = SIG_DFL;
};

// Runs `work` in a child process and returns what it returned ("died" when the child
// did not end normally). The child's findings come back as text because assertions
// made there would not reach the test.
inline std::string RunInChild(const std::function<std::string()>& work) {
    int channel[2];
    if (pipe(channel) != 0) return "no pipe";
    const pid_t child = fork();
    if (child < 0) return "no fork";
    if (child == 0) {
        close(channel[0]);
        const std::string report = work();
        size_t written = 0;
        while (written < report.size()) {
            const ssize_t n = write(channel[1], report.data() + written, report.size() - written);
            if (n <= 0) break;
            written += static_cast<size_t>(n);
        }
        _exit(0);
    }
    close(channel[1]);
    std::string report;
    char buffer[512];
    ssize_t n;
    while ((n = read(channel[0], buffer, sizeof buffer)) > 0) report.append(buffer, static_cast<size_t>(n));
    close(channel[0]);
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return "died";
    return report;
}

}  // namespace test
