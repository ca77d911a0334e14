// The game binary killed with SIGKILL while it replays a cleared stage on a store that
// already holds progress: after every kill the store opens cleanly, holds a whole
// flushed state no older than the last one seen in the main file before the kill, coins never
// went down, and all of it holds when the -wal file is deleted after the kill.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/input/InputScript.h"
#include "engine/storage/KeyValueStore.h"
#include "tests/e2e/TitlePlayKit.h"
#include "tests/support/TempDir.h"
#include "tests/support/UiTap.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The progress a flush writes together.
struct Progress {
    int stage = 0;  // "STAGE_NUM"; 0 before the first flush
    int shown = 0;  // "STAGE_SHOWNAME"
    int coins = 0;  // "TOTAL_COIN"
    bool operator==(const Progress&) const = default;
};

// What another reader sees on disk now; none while the file is busy or not there yet.
std::optional<Progress> ReadOnDisk(const fs::path& file) {
    if (!fs::exists(file)) return Progress{};
    sqlite3* db = nullptr;
    std::optional<Progress> out;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key, int_value FROM prefs", -1, &stmt, nullptr) == SQLITE_OK) {
            Progress p;
            int rc;
            while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
                const std::string key = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
                const int value = sqlite3_column_int(stmt, 1);
                if (key == "STAGE_NUM") p.stage = value;
                if (key == "STAGE_SHOWNAME") p.shown = value;
                if (key == "TOTAL_COIN") p.coins = value;
            }
            if (rc == SQLITE_DONE) out = p;
        } else {
            out = Progress{};  // no table yet
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return out;
}

// Runs the game headless in `data` with `extra` arguments; returns its pid. Its stderr
// goes to data/game.err.
pid_t Launch(const fs::path& data, int64_t frames, const std::vector<std::string>& extra) {
    std::vector<std::string> args = {RAILSKETCH_BIN,         "--headless", "--frames",
                                     std::to_string(frames), "--data-dir", data.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    const std::string errText = (data / "game.err").string();
    const pid_t pid = fork();
    if (pid == 0) {
        FILE* err = std::freopen(errText.c_str(), "w", stderr);
        FILE* out = std::freopen("/dev/null", "w", stdout);
        (void)err;
        (void)out;
        std::vector<char*> argv;
        for (std::string& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        execv(RAILSKETCH_BIN, argv.data());
        _exit(127);
    }
    return pid;
}

void KillAndReap(pid_t pid) {
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
}

uintmax_t WalBytes(const fs::path& file) {
    std::error_code ec;
    const uintmax_t size = fs::file_size(file.string() + "-wal", ec);
    return ec ? 0 : size;
}

class KillTrialTest : public e2e_test::TitlePlayTest {
protected:
    eng::Button* WaitForButton(const char* name, int frames) {
        for (int i = 0; i < frames; ++i) {
            eng::GameObject* go = eng::GameObject::Find(name);
            eng::Button* button = go ? go->GetComponent<eng::Button>() : nullptr;
            if (button && go->activeInHierarchy() && button->IsInteractable()) return button;
            Step();
        }
        return nullptr;
    }
    void Tap(eng::Button* button) {
        test::TapCentre(button, [this] { Step(); });
    }
    // Stage01 cleared through the finger; the touches become the tape. Returns the frames
    // the tape needs.
    // `firstStart` gets the store as the first start leaves it.
    int64_t RecordAClear(eng::InputScript& script, std::vector<eng::StoreEntry>& firstStart) {
        eng::Input::StartRecording();
        Boot(1);
        Step(2);
        firstStart = store->Keys();
        PressStart();
        DrawSolution(1);
        EXPECT_TRUE(StepUntil(eGameScene::RESULT, 1200));
        script = eng::Input::StopRecording();
        return eng::Time::FrameCount();
    }

    test::TempDir files;
};

TEST_F(KillTrialTest, KilledAtAnyMomentTheStoreKeepsWhatWasFlushed) {
    eng::InputScript script;
    std::vector<eng::StoreEntry> seeded;
    const int64_t frames = RecordAClear(script, seeded) + 600;
    ASSERT_FALSE(HasFailure());
    const fs::path tape = files / "tape.txt";
    ASSERT_TRUE(script.Save(tape));
    // The store starts as the first start leaves it, plus a player's savings.
    constexpr int kCoins = 388;

    // The moments: at a few times after the launch, and as soon as (and a little after)
    // the clear shows on disk; each in a fresh copy of the store, once keeping the -wal
    // and once deleting it after the kill.
    struct Moment {
        const char* what;
        bool (*reached)(const Progress&);
        int afterMs;  // after the state is reached, or after the launch
        bool fromLaunch;
    };
    const auto any = [](const Progress&) { return true; };
    const auto cleared = [](const Progress& p) { return p.stage >= 2; };
    const Moment moments[] = {
        {"10 ms in", any, 10, true},
        {"60 ms in", any, 60, true},
        {"the clear", cleared, 0, false},
        {"after the clear", cleared, 40, false},
    };
    int run = 0;
    for (const Moment& moment : moments) {
        for (const bool deleteWal : {false, true}) {
            SCOPED_TRACE(std::string(moment.what) + (deleteWal ? ", -wal deleted" : ""));
            const fs::path data = files / ("run" + std::to_string(++run));
            fs::create_directories(data);
            const fs::path store = data / "prefs.db";
            {
                eng::KeyValueStore start(store);
                for (const eng::StoreEntry& entry : seeded) {
                    if (entry.type == eng::StoreValueType::Int) {
                        start.SetInt(entry.key, std::stoi(entry.value));
                    } else {
                        start.SetString(entry.key, entry.value);
                    }
                }
                start.SetInt("TOTAL_COIN", kCoins);
                ASSERT_TRUE(start.Save());
            }
            const Clock::time_point launched = Clock::now();
            const pid_t pid = Launch(data, frames, {"--replay", tape.string()});
            ASSERT_GT(pid, 0);

            // Watch the file as another reader would until the moment comes.
            Progress seen{1, 1, kCoins};
            std::optional<Clock::time_point> reachedAt;
            bool exited = false;
            const auto deadline = Clock::now() + std::chrono::seconds(60);
            while (Clock::now() < deadline) {
                // Only what is in the main file counts as flushed: a save has copied it out
                // of the -wal once the -wal is empty again (before and after the read).
                if (WalBytes(store) == 0) {
                    const auto now = ReadOnDisk(store);
                    if (now && WalBytes(store) == 0) seen = *now;
                }
                if (!reachedAt && moment.reached(seen))
                    reachedAt = moment.fromLaunch ? launched : Clock::now();
                if (reachedAt && Clock::now() - *reachedAt >= std::chrono::milliseconds(moment.afterMs))
                    break;
                if (waitpid(pid, nullptr, WNOHANG) == pid) {
                    exited = true;
                    break;
                }
                // Not too often: a reader holding the file keeps the game's checkpoint waiting.
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            if (!exited) KillAndReap(pid);
            const std::string err = test::ReadFile(data / "game.err");
            if (err.find("ネットワークには到達不可") != std::string::npos)
                GTEST_SKIP()
                    << "this machine counts as offline, so START only opens the connection-error window";
            ASSERT_TRUE(reachedAt) << "the moment never came; the game said:\n" << err;
            EXPECT_FALSE(exited) << "the game ended before it was killed:\n" << err;

            if (deleteWal) {
                fs::remove(store.string() + "-wal");
                fs::remove(store.string() + "-shm");
            }
            eng::LogCapture log;
            eng::KeyValueStore reopened(store);
            EXPECT_TRUE(reopened.IsPersistent());
            EXPECT_EQ(log.Count(eng::LogLevel::Error), 0);
            const Progress after{reopened.GetInt("STAGE_NUM"), reopened.GetInt("STAGE_SHOWNAME"),
                                 reopened.GetInt("TOTAL_COIN")};
            // Whole flushes only: the first start writes every key at once, a clear
            // moves both stage numbers together.
            EXPECT_TRUE(reopened.HasKey("SKINDATA"));
            EXPECT_EQ(after.shown, after.stage);
            // Nothing seen on disk before the kill is gone, and coins never went down.
            EXPECT_GE(after.stage, seen.stage);
            EXPECT_GE(after.coins, seen.coins);
            EXPECT_GE(after.coins, kCoins);
            EXPECT_TRUE(moment.reached(after)) << "stage " << after.stage << ", coins " << after.coins;
            EXPECT_EQ(err.find("[error]"), std::string::npos) << err;
        }
    }
}

// The very first start killed in its first 80 ms, before or while it writes the first
// keys: the next start finds either no store, an empty one or the whole first flush,
// and says nothing about lost keys, since none were ever saved.
TEST(FirstStartKillTest, TheNextStartReportsNoLostKeys) {
    test::TempDir files;
    constexpr int kKills = 40;
    int reported = 0;
    for (int n = 0; n < kKills; ++n) {
        const int afterUs = 2000 * n;
        SCOPED_TRACE("killed " + std::to_string(afterUs / 1000) + " ms after the launch");
        const fs::path data = files / ("run" + std::to_string(n));
        fs::create_directories(data);
        const pid_t pid = Launch(data, 600, {});
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(std::chrono::microseconds(afterUs));
        KillAndReap(pid);

        eng::Log::SetEchoToStderr(false);
        eng::LogCapture log;
        {
            eng::KeyValueStore next(data / "prefs.db");
            EXPECT_TRUE(next.IsPersistent());
            if (!next.Keys().empty()) {
                EXPECT_EQ(next.GetInt("SKINDATA"), 1);
            }
        }
        eng::Log::SetEchoToStderr(true);
        if (log.Count(eng::LogLevel::Error) + log.Count(eng::LogLevel::Warning) > 0) {
            ++reported;
            ADD_FAILURE() << log.Entries().front().text;
        }
    }
    EXPECT_EQ(reported, 0) << "of " << kKills << " kills";
}

}  // namespace
