#include "engine/storage/KeyValueStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <functional>
#include <thread>

#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "tests/support/TempDir.h"
#include "tests/support/Unwritable.h"

namespace eng {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::TempDir;

// Runs SQL on the file through a connection of its own; returns the first column of the
// first row ("" when there is none), or "error: ..." on failure.
std::string Sql(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    std::string result;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) {
        result = "error: open";
    } else {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
            result = std::string("error: ") + sqlite3_errmsg(db);
        } else {
            // One step is enough here: a CREATE or INSERT runs to SQLITE_DONE and leaves the
            // result empty, while a query stops at its first row. A NULL column also reads as "".
            const int rc = sqlite3_step(stmt);
            if (rc == SQLITE_ROW) {
                // The text belongs to the statement, so it is copied into `result` before the
                // finalize below.
                const unsigned char* text = sqlite3_column_text(stmt, 0);
                result = text != nullptr ? reinterpret_cast<const char*>(text) : "";
            } else if (rc != SQLITE_DONE) {
                result = std::string("error: ") + sqlite3_errmsg(db);
            }
        }
        // After a failed prepare the statement is null, which sqlite3_finalize accepts. It has to
        // come before the close, because sqlite3_close refuses a connection that still has an open
        // statement.
        sqlite3_finalize(stmt);
    }
    // SQLite usually hands out a handle even when opening fails, so the close runs on both paths.
    sqlite3_close(db);
    return result;
}

// Built by appending: g++ 12 warns falsely (-Wrestrict) on "k" + std::to_string(i).
std::string Numbered(const char* prefix, int i) {
    std::string key = prefix;
    key += std::to_string(i);
    return key;
}

// Lists the files beside `file` whose names start with its own name plus ".broken-". The -wal and
// -shm companions are skipped so that one store moved aside counts once: "prefs.db.broken-1" is
// listed, "prefs.db.broken-1-wal" is not.
std::vector<fs::path> BrokenCopies(const fs::path& file) {
    std::vector<fs::path> found;
    const std::string prefix = file.filename().string() + ".broken-";
    for (const auto& entry : fs::directory_iterator(file.parent_path())) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) == 0 && name.find("-wal") == std::string::npos &&
            name.find("-shm") == std::string::npos) {
            found.push_back(entry.path());
        }
    }
    return found;
}

// Runs `work` in a child process and kills it with SIGKILL once it has called its
// `tell` (with whether it got as far as it should) and `delay` has passed. The child
// never ends of its own accord: after `work` it waits to be killed. Returns 'y' or 'n'
// as told, 0 when the child died without telling or was not killed.
char RunUntilKilled(const std::function<void(const std::function<void(bool)>& tell)>& work,
                    std::chrono::microseconds delay = std::chrono::microseconds(0)) {
    int ready[2];
    if (pipe(ready) != 0) return 0;
    const pid_t child = fork();
    if (child < 0) return 0;
    if (child == 0) {
        close(ready[0]);
        work([&](bool ok) {
            if (write(ready[1], ok ? "y" : "n", 1) != 1) _exit(2);
        });
        for (;;) pause();
    }
    close(ready[1]);
    char status = 0;
    if (read(ready[0], &status, 1) != 1) status = 0;
    close(ready[0]);
    std::this_thread::sleep_for(delay);
    kill(child, SIGKILL);
    int waitStatus = 0;
    if (waitpid(child, &waitStatus, 0) != child || !WIFSIGNALED(waitStatus) ||
        WTERMSIG(waitStatus) != SIGKILL)
        return 0;
    return status;
}

// Many tests provoke errors on purpose, so the echo to stderr is off while they run. The
// destructor switches it on whatever the setting was before. The aliases of this class give the
// store and PlayerPrefs tests separate suite names with the same setup.
class QuietLog : public ::testing::Test {
protected:
    QuietLog() { Log::SetEchoToStderr(false); }
    ~QuietLog() override { Log::SetEchoToStderr(true); }
    TempDir dir_;
    LogCapture log_;
};

using KeyValueStoreTest = QuietLog;

TEST_F(KeyValueStoreTest, ReadsDefaultsForAbsentKeysAndMismatchedTypes) {
    // Without a path the store has no file and works purely in memory.
    KeyValueStore store;
    EXPECT_EQ(store.GetInt("absent"), 0);
    EXPECT_EQ(store.GetInt("absent", 7), 7);
    EXPECT_EQ(store.GetString("absent"), "");
    EXPECT_EQ(store.GetString("absent", "fallback"), "fallback");
    EXPECT_FALSE(store.HasKey("absent"));

    store.SetInt("number", -5);
    store.SetString("text", "ok");
    EXPECT_EQ(store.GetInt("number", 1), -5);
    EXPECT_EQ(store.GetString("text"), "ok");
    // A key of the other type reads as if it were absent: -5 is not converted to "-5", and the
    // caller's default comes back.
    EXPECT_EQ(store.GetString("number", "def"), "def");
    EXPECT_EQ(store.GetInt("text", 3), 3);
    EXPECT_TRUE(store.HasKey("number"));

    // A later write of the other type replaces the value and its type.
    store.SetString("number", "now text");
    EXPECT_EQ(store.GetInt("number", 1), 1);
    EXPECT_EQ(store.GetString("number"), "now text");

    store.DeleteKey("number");
    EXPECT_FALSE(store.HasKey("number"));
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("text"));
    // Save succeeds and logs nothing when the store was never given a file. That differs from a
    // store whose file could not be opened, where Save returns false.
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(log_.Count(LogLevel::Error), 0);
}

TEST_F(KeyValueStoreTest, ReopenSeesSavedWritesOnly) {
    // The store has to create the missing parent folders itself.
    const fs::path file = dir_ / "nested/folder/prefs.db";
    {
        KeyValueStore store(file);
        ASSERT_TRUE(store.IsPersistent());
        store.SetInt("TOTAL_COIN", INT_MAX);
        store.SetInt("low", INT_MIN);
        store.SetString("Sound_State_Data", "true");
        store.SetString("名前", "ステージ\t01");
        store.SetInt("doomed", 1);
        EXPECT_TRUE(store.HasUnsavedChanges());
        ASSERT_TRUE(store.Save());
        EXPECT_FALSE(store.HasUnsavedChanges());

        // These three changes are left unsaved on purpose. Destroying the store must not commit
        // them, so after reopening TOTAL_COIN is INT_MAX again and "doomed" is still there.
        store.SetInt("TOTAL_COIN", 5);
        store.SetInt("unsaved", 1);
        store.DeleteKey("doomed");
    }
    // WAL mode is recorded in the database file, which is why a separate connection can see it.
    EXPECT_EQ(Sql(file, "PRAGMA journal_mode"), "wal");
    KeyValueStore store(file);
    EXPECT_EQ(store.GetInt("TOTAL_COIN"), INT_MAX);
    EXPECT_EQ(store.GetInt("low"), INT_MIN);
    EXPECT_EQ(store.GetString("Sound_State_Data"), "true");
    EXPECT_EQ(store.GetString("名前"), "ステージ\t01");
    EXPECT_FALSE(store.HasKey("unsaved"));
    EXPECT_TRUE(store.HasKey("doomed"));
    EXPECT_EQ(log_.Count(LogLevel::Error), 0);
}

TEST_F(KeyValueStoreTest, DeletesReachTheFileWithTheNextSave) {
    const fs::path file = dir_ / "prefs.db";
    {
        KeyValueStore store(file);
        store.SetInt("a", 1);
        store.SetInt("b", 2);
        store.SetInt("c", 3);
        ASSERT_TRUE(store.Save());
        // The wipe and the writes after it share one batch, so their order matters: a and c
        // disappear, while b comes back as 20. Applying the wipe last would lose b and d as well.
        store.DeleteAll();
        store.SetInt("b", 20);  // written again after the wipe, in the same batch
        store.SetString("d", "new");
        ASSERT_TRUE(store.Save());
        store.DeleteKey("d");
        ASSERT_TRUE(store.Save());
    }
    KeyValueStore store(file);
    EXPECT_EQ(store.Keys(), (std::vector<StoreEntry>{{"b", StoreValueType::Int, "20"}}));
}

TEST_F(KeyValueStoreTest, KeysAreSortedAndDumpedOnePerLine) {
    KeyValueStore store;
    store.SetInt("b", 2);
    store.SetString("A", "x y");
    store.SetInt("10", -1);
    store.SetString("9", "tab\there\nline");
    // Keys sort as text, with neither numeric order nor case folding: "10" comes before "9"
    // because '1' is less than '9', and "A" comes before "b" because capitals have lower codes.
    EXPECT_EQ(store.Keys(), (std::vector<StoreEntry>{{"10", StoreValueType::Int, "-1"},
                                                     {"9", StoreValueType::String, "tab\there\nline"},
                                                     {"A", StoreValueType::String, "x y"},
                                                     {"b", StoreValueType::Int, "2"}}));
    // The dump escapes tabs and newlines, so each entry stays on one line with three tab-separated
    // columns. Keys above returns the same text raw.
    EXPECT_EQ(store.DumpText(), "10\tint\t-1\n9\tstring\ttab\\there\\nline\nA\tstring\tx y\nb\tint\t2\n");
}

TEST_F(KeyValueStoreTest, StoredValueBeyond32BitsReadsAsDefault) {
    const fs::path file = dir_ / "prefs.db";
    { KeyValueStore store(file); }
    // Opening and closing the store above created the table. The number goes in by SQL because
    // SetInt takes an int and could not hold it.
    ASSERT_EQ(Sql(file, "INSERT INTO prefs (key, int_value) VALUES ('big', 5000000000)"), "");
    KeyValueStore store(file);
    // The default must come back rather than the low 32 bits, which would read as 705032704.
    EXPECT_EQ(store.GetInt("big", -1), -1);
    EXPECT_TRUE(log_.Contains(LogLevel::Warning, "5000000000"));
    // The full number is still listed, so an unreadable value is not dropped from the store.
    EXPECT_EQ(store.Keys(), (std::vector<StoreEntry>{{"big", StoreValueType::Int, "5000000000"}}));
}

TEST_F(KeyValueStoreTest, FailedSaveKeepsWritesPendingForTheNextSave) {
    const fs::path file = dir_ / "prefs.db";
    // The store is opened before the lock is taken, so it is the save that meets the lock and not
    // the opening.
    KeyValueStore store(file);
    store.SetInt("coins", 10);

    // Another connection holding the write lock makes the commit fail.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // EXCLUSIVE takes the write lock at once; a plain BEGIN would wait until its first write and
    // block nobody.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(log_.Count(LogLevel::Error), 1);
    EXPECT_TRUE(store.HasUnsavedChanges());
    EXPECT_EQ(store.GetInt("coins"), 10);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    // The value is not set again: the write kept from the failed attempt has to go out with this
    // save.
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(Sql(file, "SELECT int_value FROM prefs WHERE key = 'coins'"), "10");
}

// The saved listener is where the browser copies the file to lasting storage: it must
// hear every save that wrote, only after the file holds the writes, and no other.
TEST_F(KeyValueStoreTest, SavedListenerHearsOnlySavesThatWrote) {
    const fs::path file = dir_ / "prefs.db";
    KeyValueStore store(file);
    std::vector<std::string> seenInFile;
    // The listener reads through its own connection, so it sees committed data only. Were it
    // called before the first commit, it would record "" instead of "5".
    store.SetSavedListener(
        [&] { seenInFile.push_back(Sql(file, "SELECT int_value FROM prefs WHERE key = 'coins'")); });

    EXPECT_TRUE(store.Save());  // nothing to write
    EXPECT_TRUE(seenInFile.empty());

    store.SetInt("coins", 5);
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(seenInFile, std::vector<std::string>{"5"});

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    store.SetInt("coins", 6);
    // A failed save changes nothing in the file, so the listener stays silent and the list keeps
    // its one entry.
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(seenInFile.size(), 1u);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    EXPECT_TRUE(store.Save());
    EXPECT_EQ(seenInFile, (std::vector<std::string>{"5", "6"}));
}

// The child saves a first batch, writes more without saving and is killed; only the
// saved batch may survive, in a store that opens cleanly.
TEST_F(KeyValueStoreTest, KilledProcessLosesOnlyUnsavedWrites) {
    const fs::path file = dir_ / "prefs.db";
    const char status = RunUntilKilled([&](const auto& tell) {
        KeyValueStore store(file);
        for (int i = 0; i < 50; ++i) store.SetInt(Numbered("saved", i), i);
        store.SetString("name", "first");
        const bool saved = store.Save();
        // Covers each kind of unsaved change after the commit: an overwritten number, a new key, a
        // deletion and an overwritten text. All of them must be gone after the kill.
        store.SetInt("saved0", 999);
        store.SetInt("unsaved", 1);
        store.DeleteKey("saved1");
        store.SetString("name", "second");
        tell(saved);
    });
    ASSERT_EQ(status, 'y');

    // The check runs before a KeyValueStore opens the file, so any repair or replacement by the
    // store cannot mask damage.
    EXPECT_EQ(Sql(file, "PRAGMA integrity_check"), "ok");
    KeyValueStore store(file);
    EXPECT_TRUE(store.IsPersistent());
    EXPECT_EQ(log_.Count(LogLevel::Error), 0);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(store.GetInt(Numbered("saved", i), -1), i);
    EXPECT_EQ(store.GetString("name"), "first");
    EXPECT_FALSE(store.HasKey("unsaved"));
    // 50 numbered keys plus "name".
    EXPECT_EQ(store.Keys().size(), 51u);
}

// Killed while saving batch after batch, the store holds one whole batch, never a mix.
TEST_F(KeyValueStoreTest, KilledDuringSavesLeavesOneWholeBatch) {
    const fs::path file = dir_ / "prefs.db";
    constexpr int kKeys = 200;
    const char status = RunUntilKilled(
        [&](const auto& tell) {
            KeyValueStore store(file);
            // The loop has no end of its own. It tells after the first batch, so at least one
            // batch is in the file, and then goes on saving for about 30 ms until the kill lands
            // at an arbitrary point.
            for (int batch = 1;; ++batch) {
                for (int i = 0; i < kKeys; ++i) store.SetInt(Numbered("k", i), batch);
                if (!store.Save()) _exit(2);
                if (batch == 1) tell(true);
            }
        },
        std::chrono::milliseconds(30));
    ASSERT_EQ(status, 'y');

    EXPECT_EQ(Sql(file, "PRAGMA integrity_check"), "ok");
    KeyValueStore store(file);
    EXPECT_EQ(log_.Count(LogLevel::Error), 0);
    // Which batch survives depends on timing, so k0 supplies the reference and the other 199 keys
    // have to match it. A mix such as k0 = 8 and k150 = 7 would mean that a save was applied in
    // part.
    const int batch = store.GetInt("k0", -1);
    EXPECT_GE(batch, 1);
    for (int i = 1; i < kKeys; ++i) ASSERT_EQ(store.GetInt(Numbered("k", i), -1), batch) << "key k" << i;
}

// A saved write must not live only in the -wal: a backup that copies the main file
// alone, or a lost, cut or scrambled -wal after a kill, keeps every saved key.
TEST_F(KeyValueStoreTest, SavedWritesSurviveTheLossOfTheWalAfterAKill) {
    enum class WalDamage { Deleted, Truncated, Scrambled };
    for (const WalDamage damage : {WalDamage::Deleted, WalDamage::Truncated, WalDamage::Scrambled}) {
        SCOPED_TRACE(static_cast<int>(damage));
        // Each kind of damage gets its own file, so one round cannot supply data to the next.
        const fs::path file = dir_ / ("prefs" + std::to_string(static_cast<int>(damage)) + ".db");
        const char status = RunUntilKilled([&](const auto& tell) {
            KeyValueStore store(file);
            store.SetInt("TOTAL_COIN", 376);
            store.SetInt("STAGE_NUM", 9);
            // Two saves are made so that an older state can be told apart: reading 376 and 9 would
            // mean the second save lived only in the -wal, and 999 would mean an unsaved write got
            // through.
            bool saved = store.Save();
            store.SetInt("TOTAL_COIN", 388);
            store.SetInt("STAGE_NUM", 1);
            saved = saved && store.Save();
            store.SetInt("TOTAL_COIN", 999);  // never saved
            tell(saved);
        });
        ASSERT_EQ(status, 'y');

        const fs::path wal = file.string() + "-wal";
        switch (damage) {
            case WalDamage::Deleted:
                fs::remove(wal);
                // The -shm file is an index into the -wal, so it is removed along with it.
                fs::remove(file.string() + "-shm");
                break;
            case WalDamage::Truncated:
                // The -wal may be absent by now, and resize_file would throw on a missing file.
                if (fs::exists(wal)) fs::resize_file(wal, fs::file_size(wal) / 2);
                break;
            case WalDamage::Scrambled:
                // This filler does not start with a valid WAL header, so SQLite finds nothing to
                // replay in it and the values must come from the main file.
                std::ofstream(wal, std::ios::binary | std::ios::trunc) << std::string(8192, '\x5A');
                break;
        }
        log_.Clear();
        KeyValueStore store(file);
        EXPECT_EQ(store.GetInt("TOTAL_COIN"), 388);
        EXPECT_EQ(store.GetInt("STAGE_NUM"), 1);
        EXPECT_EQ(log_.Count(LogLevel::Error), 0);
    }
}

// A first start killed at any moment, before anything was saved, leaves a store the next
// start opens as new without reporting lost keys: the child makes first starts over and
// over and is killed at moments spread over its opening.
TEST_F(KeyValueStoreTest, KilledDuringAFirstStartOpensFreshQuietly) {
    const fs::path file = dir_ / "prefs.db";
    auto removeStore = [&] {
        std::error_code ec;
        for (const char* suffix : {"", "-wal", "-shm", "-journal"}) fs::remove(file.string() + suffix, ec);
    };
    int reported = 0;
    for (int kill = 0; kill < 24; ++kill) {
        SCOPED_TRACE(kill);
        removeStore();
        const char status = RunUntilKilled(
            [&](const auto& tell) {
                tell(true);
                for (;;) {
                    removeStore();
                    KeyValueStore store(file);
                }
            },
            std::chrono::microseconds(300 + 650 * kill));
        ASSERT_EQ(status, 'y');
        log_.Clear();
        KeyValueStore store(file);
        EXPECT_TRUE(store.IsPersistent());
        EXPECT_TRUE(store.Keys().empty());
        if (log_.Count(LogLevel::Error) + log_.Count(LogLevel::Warning) > 0) ++reported;
    }
    EXPECT_EQ(reported, 0) << "of 24 kills";
}

TEST_F(KeyValueStoreTest, EmptyMainFileIsLoggedAndStartsFresh) {
    // SQLite treats a file of zero bytes as a new database and reports no error, so the store has
    // to notice the loss itself.
    const fs::path file = dir_.Write("prefs.db", "");
    {
        KeyValueStore store(file);
        EXPECT_TRUE(store.IsPersistent());
        EXPECT_TRUE(store.Keys().empty());
        EXPECT_EQ(log_.Count(LogLevel::Error), 1);
        EXPECT_TRUE(log_.Contains(LogLevel::Error, "empty file (0 bytes)"));
        store.SetInt("STAGE_NUM", 3);
        ASSERT_TRUE(store.Save());
    }
    // A missing file is a first start, not a loss, and says nothing.
    log_.Clear();
    KeyValueStore fresh(dir_ / "new/prefs.db");
    // The file now holds a saved store, so opening it again must add no second complaint about
    // emptiness.
    KeyValueStore reopened(file);
    EXPECT_EQ(reopened.GetInt("STAGE_NUM"), 3);
    EXPECT_EQ(log_.Count(LogLevel::Error), 0);
}

// What a kill between creating the table and setting its version used to leave.
TEST_F(KeyValueStoreTest, HalfCreatedEmptyStoreIsFinishedNotMovedAside) {
    const fs::path file = dir_ / "prefs.db";
    Sql(file,
        "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, int_value INTEGER, text_value TEXT,"
        " CHECK ((int_value IS NULL) <> (text_value IS NULL))) WITHOUT ROWID");
    // Version 0 alone does not mark a store as foreign. WriteForeignDatabase leaves the same
    // version and must be moved aside, so the decision also has to depend on the tables found.
    ASSERT_EQ(Sql(file, "PRAGMA user_version"), "0");
    {
        KeyValueStore store(file);
        EXPECT_TRUE(store.IsPersistent());
        EXPECT_EQ(log_.Count(LogLevel::Error), 0);
        store.SetInt("STAGE_NUM", 2);
        ASSERT_TRUE(store.Save());
    }
    EXPECT_TRUE(BrokenCopies(file).empty());
    EXPECT_EQ(Sql(file, "PRAGMA user_version"), "1");
    EXPECT_EQ(Sql(file, "SELECT int_value FROM prefs WHERE key = 'STAGE_NUM'"), "2");
}

// `name` becomes the suffix of the test name, and `make` leaves a damaged file at the given path.
struct DamageCase {
    const char* name;
    void (*make)(const fs::path& file);
};

// Produces 2300 bytes of plain text, well past the 100 bytes of a SQLite header, so the file is
// refused for its content and not for being short.
void WriteGarbage(const fs::path& file) {
    std::string text;
    for (int i = 0; i < 100; ++i) text += "this is not a database\n";
    std::ofstream(file, std::ios::binary) << text;
}

// This is a sound SQLite database that merely lacks the prefs table.
void WriteForeignDatabase(const fs::path& file) {
    Sql(file, "CREATE TABLE scores (name TEXT, points INTEGER)");
}

void WriteFutureVersion(const fs::path& file) {
    { KeyValueStore store(file); }
    // A store writes version 1, so 7 stands for a layout this code does not know. The table itself
    // is intact.
    Sql(file, "PRAGMA user_version = 7");
}

void WriteCorruptPages(const fs::path& file) {
    {
        KeyValueStore store(file);
        // About 80,000 bytes of values spread the table over many pages, so the junk written below
        // lands inside the database.
        for (int i = 0; i < 400; ++i) store.SetString(Numbered("key", i), std::string(200, 'v'));
        store.Save();
    }
    std::fstream io(file, std::ios::in | std::ios::out | std::ios::binary);
    // The first 8192 bytes stay intact, including the database header. The file still passes for
    // SQLite, and the damage has to be found further in.
    io.seekp(4096 * 2);
    const std::string junk(4096, '\xAB');
    io.write(junk.data(), static_cast<std::streamsize>(junk.size()));
}

// QuietLog derives from Test and not from TestWithParam, so the parameter access is mixed in
// separately.
class DamagedStoreTest : public QuietLog, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedStoreTest, IsMovedAsideAndReplacedByAFreshStore) {
    const fs::path file = dir_ / "prefs.db";
    GetParam().make(file);
    // The bytes are taken before a store touches the file and compared with the moved copy later,
    // which shows that moving aside preserves the data unchanged.
    const std::string original = ReadFile(file);
    ASSERT_FALSE(original.empty());
    // Some of the makers open stores themselves, so the count starts from zero here.
    log_.Clear();
    {
        KeyValueStore store(file);
        EXPECT_EQ(log_.Count(LogLevel::Error), 1);
        EXPECT_TRUE(log_.Contains(LogLevel::Error, "moved it to"));
        EXPECT_TRUE(store.IsPersistent());
        EXPECT_TRUE(store.Keys().empty());
        store.SetInt("STAGE_NUM", 4);
        EXPECT_TRUE(store.Save());
    }
    const std::vector<fs::path> copies = BrokenCopies(file);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(ReadFile(copies[0]), original);

    log_.Clear();
    KeyValueStore reopened(file);
    // The replacement must be a complete store: a second opening finds nothing to report and
    // nothing to move.
    EXPECT_EQ(log_.Count(LogLevel::Error), 0);
    EXPECT_EQ(reopened.GetInt("STAGE_NUM"), 4);
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedStoreTest,
                         ::testing::Values(DamageCase{"Garbage", WriteGarbage},
                                           DamageCase{"ForeignDatabase", WriteForeignDatabase},
                                           DamageCase{"FutureVersion", WriteFutureVersion},
                                           DamageCase{"CorruptPages", WriteCorruptPages}),
                         [](const auto& info) { return std::string(info.param.name); });

// Expects a store that has just failed to open its file, with that one error as the only one in
// `log`; callers clear earlier entries first. The failed save adds the second error, and the
// values have to stay readable after it.
void ExpectWorksInMemoryOnly(KeyValueStore& store, const LogCapture& log) {
    EXPECT_FALSE(store.IsPersistent());
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    store.SetInt("coins", 3);
    store.SetString("name", "x");
    EXPECT_EQ(store.GetInt("coins"), 3);
    EXPECT_EQ(store.GetString("name"), "x");
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_EQ(store.GetInt("coins"), 3);
}

TEST_F(KeyValueStoreTest, FolderThatCannotBeCreatedKeepsTheStoreInMemory) {
    // A regular file where a folder should be stops even root.
    dir_.Write("blocker", "x");
    KeyValueStore store(dir_ / "blocker/sub/prefs.db");
    ExpectWorksInMemoryOnly(store, log_);
}

TEST_F(KeyValueStoreTest, FileThatCannotBeCreatedKeepsTheStoreInMemory) {
    // /proc does not allow new files even for root. Its folder exists, so the failure comes from
    // opening the file and not from creating a folder.
    KeyValueStore store("/proc/self/railsketch-prefs.db");
    ExpectWorksInMemoryOnly(store, log_);
}

// A saved player's store: what the unwritable cases must still show.
void SavePlayer(const fs::path& file, int coins = 104) {
    KeyValueStore store(file);
    store.SetInt("TOTAL_COIN", coins);
    store.SetInt("STAGE_NUM", 5);
    store.SetString("Sound_State_Data", "false");
    store.Save();
}

std::string Files(const fs::path& folder) {
    std::string names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names += (names.empty() ? "" : " ") + entry.path().filename().string();
    }
    return names;
}

const char* TroubleName(StoreTrouble trouble) {
    switch (trouble) {
        case StoreTrouble::None:
            return "none";
        case StoreTrouble::ReadOnly:
            return "read-only";
        case StoreTrouble::Full:
            return "full";
        case StoreTrouble::Busy:
            return "busy";
        case StoreTrouble::Failed:
            return "failed";
    }
    return "?";
}

// What a child saw of a store it could not write: its keys and why.
std::string Opened(const KeyValueStore& store) {
    return "coins=" + std::to_string(store.GetInt("TOTAL_COIN")) +
           " stage=" + std::to_string(store.GetInt("STAGE_NUM")) +
           " sound=" + store.GetString("Sound_State_Data") + " trouble=" + TroubleName(store.Trouble());
}

// Whether a save of one more coin went through.
std::string SaveOneMore(KeyValueStore& store) {
    store.SetInt("TOTAL_COIN", store.GetInt("TOTAL_COIN") + 1);
    const bool saved = store.Save();
    return " save=" + std::to_string(saved) + " trouble=" + TroubleName(store.Trouble()) +
           " coins=" + std::to_string(store.GetInt("TOTAL_COIN"));
}

// The data folder turned read-only: the saved progress is read and played on in
// memory, saves fail and say why, and nothing is written beside the file. Also when
// the last save still waits in the -wal (the game was killed before folding it in),
// with or without its index, and when there is no store yet.
TEST_F(KeyValueStoreTest, ReadOnlyFolderIsReadAndPlayedOnInMemory) {
    enum class Start { Saved, LastSaveInWal, WalWithoutIndex, None };
    struct Case {
        const char* name;
        Start start;
        bool filesWritable;  // only the folder was made read-only
        const char* expected;
    };
    const char* played = "coins=104 stage=5 sound=false trouble=read-only save=0 trouble=read-only coins=105";
    const Case cases[] = {
        {"folder read-only", Start::Saved, true, played},
        {"everything read-only", Start::Saved, false, played},
        {"last save in the -wal", Start::LastSaveInWal, false, played},
        {"last save in a -wal without its index", Start::WalWithoutIndex, false, played},
        {"no store yet", Start::None, false,
         "coins=0 stage=0 sound= trouble=read-only save=0 trouble=read-only coins=1"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = dir_ / ("data" + std::to_string(++n));
        fs::create_directories(folder);
        const fs::path file = folder / "prefs.db";
        if (c.start == Start::Saved) SavePlayer(file);
        if (c.start == Start::LastSaveInWal || c.start == Start::WalWithoutIndex) {
            SavePlayer(file, 50);
            ASSERT_EQ(RunUntilKilled([&](const auto& tell) {
                          KeyValueStore store(file);
                          store.SetCheckpointAfterSave(false);
                          store.SetInt("TOTAL_COIN", 104);
                          tell(store.Save());
                      }),
                      'y');
            ASSERT_GT(fs::file_size(folder / "prefs.db-wal"), 0u);
            if (c.start == Start::WalWithoutIndex) fs::remove(folder / "prefs.db-shm");
        }
        const std::string before = Files(folder);
        const std::string bytes = c.start == Start::None ? "" : ReadFile(file);
        test::MakeReadOnlyForChild(folder, c.filesWritable);
        const std::string seen = test::RunInChild([&] {
            if (!test::BecomeNobody()) return std::string("cannot drop root");
            Log::SetEchoToStderr(false);
            KeyValueStore store(file);
            const std::string opened = Opened(store);
            return opened + SaveOneMore(store);
        });
        test::MakeWritableAgain(folder);
        EXPECT_EQ(seen, c.expected);
        EXPECT_EQ(Files(folder), before);
        if (c.start != Start::None) {
            EXPECT_EQ(ReadFile(file), bytes);
        }
    }
}

// A full disk: the store is read without leaving index or journal stubs beside it,
// saves fail as "full" and keep their writes, and once there is room again the next
// save writes them.
TEST_F(KeyValueStoreTest, FullDiskIsReadAndWrittenOnceThereIsRoom) {
    const fs::path file = dir_ / "prefs.db";
    SavePlayer(file);
    const std::string seen = test::RunInChild([&] {
        Log::SetEchoToStderr(false);
        auto full = std::make_unique<test::FileSizeLimit>(fs::file_size(file) / 2);
        KeyValueStore store(file);
        std::string out = Opened(store);
        out += SaveOneMore(store) + " files=" + Files(dir_.Path());
        full.reset();  // room again
        return out + " then" + SaveOneMore(store);
    });
    EXPECT_EQ(seen,
              "coins=104 stage=5 sound=false trouble=full save=0 trouble=full coins=105 files=prefs.db"
              " then save=1 trouble=none coins=106");
    KeyValueStore reopened(file);
    EXPECT_EQ(reopened.GetInt("TOTAL_COIN"), 106);
    EXPECT_EQ(reopened.GetInt("STAGE_NUM"), 5);
}

// A save that fails tells its listener why; one that works again says nothing.
TEST_F(KeyValueStoreTest, SaveFailedListenerHearsWhy) {
    const fs::path file = dir_ / "prefs.db";
    KeyValueStore store(file);
    std::vector<StoreTrouble> heard;
    store.SetSaveFailedListener([&](StoreTrouble why) { heard.push_back(why); });
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    store.SetInt("coins", 1);
    EXPECT_FALSE(store.Save());
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(store.Trouble(), StoreTrouble::Busy);
    // The first failure is an error, the repeats only warnings.
    EXPECT_EQ(log_.Count(LogLevel::Error), 1);
    EXPECT_EQ(log_.Count(LogLevel::Warning), 1);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(store.Trouble(), StoreTrouble::None);
    EXPECT_EQ(heard, (std::vector<StoreTrouble>{StoreTrouble::Busy, StoreTrouble::Busy}));
}

using PlayerPrefsTest = QuietLog;

TEST_F(PlayerPrefsTest, ForwardsToTheCurrentStore) {
    KeyValueStore store(dir_ / "prefs.db");
    // The current store is static state while `store` is a local variable, so the pointer has to
    // be replaced before the test returns.
    PlayerPrefs::SetStore(&store);
    PlayerPrefs::SetInt("TOTAL_COIN", 12);
    PlayerPrefs::SetString("Vibration_State", "false");
    EXPECT_EQ(store.GetInt("TOTAL_COIN"), 12);
    EXPECT_EQ(PlayerPrefs::GetString("Vibration_State", "true"), "false");
    EXPECT_TRUE(PlayerPrefs::HasKey("TOTAL_COIN"));
    EXPECT_TRUE(PlayerPrefs::Save());
    EXPECT_FALSE(store.HasUnsavedChanges());

    // With no store set, calls must still be accepted without reaching the former one: TOTAL_COIN
    // is no longer visible, and the new key does not appear in `store`.
    PlayerPrefs::SetStore(nullptr);
    EXPECT_FALSE(PlayerPrefs::HasKey("TOTAL_COIN"));
    PlayerPrefs::SetInt("fallback", 1);
    EXPECT_FALSE(store.HasKey("fallback"));
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("fallback"));
}

}  // namespace
}  // namespace eng
