/*
 * Loads the whole prefs table into a map when the store opens, answers reads from that map, and
 * queues writes until Save() replays them into SQLite. Put() and DeleteKey() change values_ at
 * once and record the same change in pending_; Save() writes pending_ in one transaction and then
 * normally checkpoints the WAL. Open() acts on the verdict of TryOpen(): it keeps the store, goes
 * on in memory, or moves a damaged file aside and tries once more. A null db_ marks the state in
 * which reads and writes work but Save() fails.
 */
#include "engine/storage/KeyValueStore.h"

#include <sqlite3.h>

#include <cstdlib>
#include <ctime>
#include <limits>
#include <system_error>

#include "engine/core/Log.h"

namespace eng {

namespace fs = std::filesystem;

namespace {

// The same number is written out in kCreateSchema and in the repair step of TryOpen(). Changed
// here alone, a fresh store would still be stamped with the old number and be judged damaged at
// its next open.
constexpr int kSchemaVersion = 1;
// One transaction: a kill half-way must not leave a table without its version.
constexpr const char* kCreateSchema =
    "BEGIN IMMEDIATE;"
    "CREATE TABLE prefs ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " int_value INTEGER,"
    " text_value TEXT,"
    " CHECK ((int_value IS NULL) <> (text_value IS NULL))"
    ") WITHOUT ROWID;"
    "PRAGMA user_version = 1;"
    "COMMIT;";

// Owns one prepared statement; finalize is safe on null.
class Statement {
public:
    // On failure SQLite leaves stmt_ null, so callers check Ok() before they step or read columns.
    Statement(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool Ok() const { return rc_ == SQLITE_OK; }
    int PrepareCode() const { return rc_; }
    sqlite3_stmt* Get() const { return stmt_; }

private:
    sqlite3_stmt* stmt_ = nullptr;
    int rc_ = SQLITE_ERROR;
};

// A NULL column reads as an empty string. The byte count is asked for after the text, so it
// measures the UTF-8 form, and text with an embedded zero byte keeps its full length.
std::string ColumnText(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    if (text == nullptr) return {};
    return std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, column)));
}

// TryOpen() turns extended result codes on, and these keep the primary code in the low byte.
// SQLITE_CORRUPT_INDEX is 779, and 779 & 0xff gives 11, which is SQLITE_CORRUPT.
bool IsDamageCode(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Must run before the connection is closed or used again, because the detail in brackets is the
// connection's latest message. It is added only when it says more than the generic text for `rc`.
std::string ErrorText(sqlite3* db, int rc) {
    std::string text = sqlite3_errstr(rc);
    if (db != nullptr) {
        const char* message = sqlite3_errmsg(db);
        if (message != nullptr && text != message) text += std::string(" (") + message + ")";
    }
    return text;
}

// Runs SQL without result rows; fills `problem` and returns the code on failure.
int Exec(sqlite3* db, const char* sql, std::string& problem) {
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        problem = message != nullptr ? message : sqlite3_errstr(rc);
    }
    // SQLite allocates the message, so it is freed here after being copied; freeing null does
    // nothing.
    sqlite3_free(message);
    return rc;
}

// Local time with a resolution of one second, so two calls within a second give the same text;
// MoveAside() adds a counter for that case.
std::string Timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &local);
    return buffer;
}

// The backslash is escaped as well, so a real tab (written as backslash and t) stays distinct from
// a text that already held those two characters (written with two backslashes).
void AppendEscaped(std::string& out, std::string_view text) {
    for (char c : text) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out += c;
                break;
        }
    }
}

// A failed prepare or step counts as not empty, so an error here never lets TryOpen() stamp a
// version on a table it could not read.
bool TableIsEmpty(sqlite3* db) {
    Statement any(db, "SELECT 1 FROM prefs LIMIT 1");
    return any.Ok() && sqlite3_step(any.Get()) == SQLITE_DONE;
}

// SQLITE_STATIC makes SQLite keep the pointer instead of copying, so `text` must stay unchanged
// until the statement has been stepped. Save() binds strings owned by pending_, which it clears
// only after the commit.
bool BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    return sqlite3_bind_text64(stmt, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8) ==
           SQLITE_OK;
}

}  // namespace

KeyValueStore::KeyValueStore(const fs::path& file) : path_(file) { Open(); }

// Does not save: writes still pending at this point are lost, so the owner calls Save() first.
KeyValueStore::~KeyValueStore() { Close(); }

fs::path KeyValueStore::DefaultPath() {
#ifdef __EMSCRIPTEN__
    // The page mounts its IndexedDB there and loads it before main runs.
    return fs::path("/save") / "prefs.db";
#endif
    // An unset, empty or relative XDG_DATA_HOME is ignored. Without HOME as well, the path starts
    // at the working directory.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && *xdg != '\0' && fs::path(xdg).is_absolute()) {
        return fs::path(xdg) / "railsketch" / "prefs.db";
    }
    const char* home = std::getenv("HOME");
    const fs::path base = (home != nullptr && *home != '\0') ? fs::path(home) : fs::path(".");
    return base / ".local" / "share" / "railsketch" / "prefs.db";
}

void KeyValueStore::Open() {
    const std::string where = path_.string();
    // The in-memory name is no real path, so the folder, file size and move-aside steps do not
    // apply to it.
    if (path_ == fs::path(kInMemory)) {
        std::string problem;
        if (TryOpen(problem) != OpenResult::Ok) {
            Log::Error("KeyValueStore: cannot start the in-memory store: " + problem +
                       "; keeping values in plain memory, Save() will fail");
        }
        return;
    }

    // A bare file name has no folder to create, and create_directories would report an error for
    // an empty path.
    if (path_.has_parent_path()) {
        std::error_code ec;
        fs::create_directories(path_.parent_path(), ec);
        if (ec) {
            Log::Error("KeyValueStore: cannot create the folder of " + where + ": " + ec.message() +
                       "; keeping values in memory only, nothing will be saved");
            return;
        }
    }

    // Measured before TryOpen(), which creates a missing file and fills an empty one. SQLite takes
    // a file of 0 bytes for a valid empty database, so the loss would otherwise pass unnoticed.
    std::error_code sizeError;
    const bool emptyFile =
        fs::is_regular_file(path_, sizeError) && fs::file_size(path_, sizeError) == 0 && !sizeError;
    std::string problem;
    switch (TryOpen(problem)) {
        case OpenResult::Ok:
            // Both conditions matter: createdSchema_ is also true on a normal first run, where no
            // file existed and there is nothing to report.
            if (emptyFile && createdSchema_) {
                Log::Error(
                    "KeyValueStore: " + where +
                    " was an empty file (0 bytes), so every saved key was gone; started a fresh store");
            }
            return;
        // The file stays where it is, since it may be intact and merely locked or write-protected.
        // In the read-only case values_ still holds what was loaded.
        case OpenResult::Unusable:
            Log::Error("KeyValueStore: cannot open " + where + ": " + problem +
                       "; keeping values in memory only, nothing will be saved");
            return;
        case OpenResult::Damaged:
            break;
    }

    // Carries the reason when the move fails, and the new path of the damaged file when it
    // succeeds.
    std::string moveProblem;
    if (!MoveAside(moveProblem)) {
        Log::Error("KeyValueStore: " + where + " is damaged (" + problem + ") and cannot be moved aside (" +
                   moveProblem + "); starting empty in memory only, nothing will be saved");
        return;
    }
    Log::Error("KeyValueStore: " + where + " is damaged (" + problem + "); moved it to " + moveProblem +
               " and started a fresh store");
    // The second and last attempt: even a Damaged result ends in memory-only mode, so there is no
    // endless loop of moving files. The clear also covers the read-only exits of TryOpen(), which
    // keep the loaded values.
    std::string freshProblem;
    if (TryOpen(freshProblem) != OpenResult::Ok) {
        values_.clear();
        Log::Error("KeyValueStore: cannot start a fresh store at " + where + ": " + freshProblem +
                   "; keeping values in memory only, nothing will be saved");
    }
}

// Works in a fixed order: open, check integrity, check or create the schema, load the rows, then
// prove the file can be written. `db` stays local until the end, so db_ is set only for a store
// that passed all of it.
KeyValueStore::OpenResult KeyValueStore::TryOpen(std::string& problem) {
    values_.clear();
    sqlite3* db = nullptr;
    const std::string file = path_.string();
    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // Keeps `db` closed on every early return below.
    auto fail = [&](OpenResult result, std::string text) {
        problem = std::move(text);
        // Statements of the calling block are still alive here. sqlite3_close_v2 postpones the
        // real close until their destructors finalize them, where plain sqlite3_close would refuse
        // with SQLITE_BUSY and leave the connection open.
        sqlite3_close_v2(db);
        values_.clear();
        return result;
    };
    // SQLite usually hands back a connection even when opening fails; it supplies the message and
    // still has to be closed.
    if (rc != SQLITE_OK) return fail(OpenResult::Unusable, ErrorText(db, rc));
    sqlite3_extended_result_codes(db, 1);
    // Only a second copy of the game holds the lock; do not freeze a frame for long.
    sqlite3_busy_timeout(db, 500);

    {
        // Opening does not read the file yet, so one that is no database at all first shows up
        // here, at the prepare or at a step.
        Statement check(db, "PRAGMA integrity_check");
        if (!check.Ok()) {
            const int code = check.PrepareCode();
            return fail(IsDamageCode(code) ? OpenResult::Damaged : OpenResult::Unusable, ErrorText(db, code));
        }
        std::string verdict;
        // Keeps the first row as the verdict but steps to the end, so that `rc` tells a finished
        // check from an interrupted one. A sound database gives the single row "ok".
        while ((rc = sqlite3_step(check.Get())) == SQLITE_ROW) {
            if (verdict.empty()) verdict = ColumnText(check.Get(), 0);
        }
        // Only corruption codes may lead to the file being moved; a lock or an I/O error says
        // nothing against its contents.
        if (rc != SQLITE_DONE) {
            return fail(IsDamageCode(rc) ? OpenResult::Damaged : OpenResult::Unusable, ErrorText(db, rc));
        }
        if (verdict != "ok") return fail(OpenResult::Damaged, "integrity check: " + verdict);
    }

    // An empty file becomes a fresh store; anything else must be exactly our table.
    std::vector<std::string> objects;
    {
        // Names starting with "sqlite_" belong to SQLite itself. substr is used because the
        // underscore would be a wildcard in LIKE.
        Statement list(db,
                       "SELECT type || ' ' || name FROM sqlite_master WHERE substr(name, 1, 7) <> 'sqlite_'");
        if (!list.Ok()) return fail(OpenResult::Damaged, ErrorText(db, list.PrepareCode()));
        while ((rc = sqlite3_step(list.Get())) == SQLITE_ROW) objects.push_back(ColumnText(list.Get(), 0));
        if (rc != SQLITE_DONE) return fail(OpenResult::Damaged, ErrorText(db, rc));
    }
    // Open() may call this twice, so the flag must describe the current attempt.
    createdSchema_ = false;
    if (objects.empty()) {
        if (Exec(db, kCreateSchema, problem) != SQLITE_OK) {
            // A separate string keeps the rollback from overwriting the first error. If BEGIN
            // itself failed there is nothing to roll back, and that second error is ignored.
            std::string ignored;
            Exec(db, "ROLLBACK", ignored);
            return fail(OpenResult::Unusable, "cannot create the table: " + problem);
        }
        createdSchema_ = true;
    } else {
        const std::string wrongSchema = "it is not a key-value store of this game";
        // The list holds type and name joined by a space, so an extra index, view or table makes
        // the file foreign just as a missing prefs table does.
        if (objects != std::vector<std::string>{"table prefs"}) return fail(OpenResult::Damaged, wrongSchema);
        std::vector<std::string> columns;
        // Column 1 of table_info is the column name, and rows come in table order, so the order of
        // the columns is checked too.
        Statement info(db, "PRAGMA table_info(prefs)");
        if (!info.Ok()) return fail(OpenResult::Damaged, ErrorText(db, info.PrepareCode()));
        while ((rc = sqlite3_step(info.Get())) == SQLITE_ROW) columns.push_back(ColumnText(info.Get(), 1));
        if (columns != std::vector<std::string>{"key", "int_value", "text_value"}) {
            return fail(OpenResult::Damaged, wrongSchema);
        }
        // Stays -1 when the version cannot be read, which matches neither the half-made case (0)
        // nor the supported version and so ends as Damaged.
        int storedVersion = -1;
        {
            Statement version(db, "PRAGMA user_version");
            if (version.Ok() && sqlite3_step(version.Get()) == SQLITE_ROW)
                storedVersion = sqlite3_column_int(version.Get(), 0);
        }
        // Earlier builds created the table and its version in two commits; a kill between
        // them leaves an empty table without a version, which is only half made, not damaged.
        if (storedVersion == 0 && TableIsEmpty(db)) {
            Log::Warning("KeyValueStore: " + file + " held an empty table without a version; finishing it");
            if (Exec(db, "PRAGMA user_version = 1", problem) != SQLITE_OK)
                return fail(OpenResult::Unusable, problem);
            storedVersion = kSchemaVersion;
        }
        // Version 0 with rows in the table also ends here, because the repair above accepts only
        // an empty table.
        if (storedVersion != kSchemaVersion) return fail(OpenResult::Damaged, "unknown store version");
    }

    {
        Statement load(db, "SELECT key, int_value, text_value FROM prefs");
        if (!load.Ok()) return fail(OpenResult::Damaged, ErrorText(db, load.PrepareCode()));
        while ((rc = sqlite3_step(load.Get())) == SQLITE_ROW) {
            sqlite3_stmt* row = load.Get();
            std::string key = ColumnText(row, 0);
            // Tests the type of the stored value, not of the column: SQLite lets an INTEGER column
            // hold 2.5 or text. A row that fits neither branch is skipped.
            if (sqlite3_column_type(row, 1) == SQLITE_INTEGER) {
                values_.insert_or_assign(std::move(key), Value(sqlite3_column_int64(row, 1)));
            } else if (sqlite3_column_type(row, 2) != SQLITE_NULL) {
                values_.insert_or_assign(std::move(key), Value(ColumnText(row, 2)));
            }
        }
        // An interrupted load goes through fail(), which drops the rows read so far instead of
        // presenting a partial store.
        if (rc != SQLITE_DONE) {
            return fail(IsDamageCode(rc) ? OpenResult::Damaged : OpenResult::Unusable, ErrorText(db, rc));
        }
    }

    // A store we can read but not write keeps its values for this run.
    auto readOnly = [&](std::string text) {
        problem = std::move(text);
        sqlite3_close_v2(db);
        return OpenResult::Unusable;
    };
    // SQLITE_OPEN_READWRITE falls back to read-only access when the system denies writing, so a
    // successful open proves nothing about saving.
    if (file != kInMemory && sqlite3_db_readonly(db, "main") == 1) return readOnly("the file is read-only");
    {
        Statement journal(db, "PRAGMA journal_mode=WAL");
        if (!journal.Ok() || sqlite3_step(journal.Get()) != SQLITE_ROW) {
            return readOnly("cannot switch to the WAL journal: " + ErrorText(db, sqlite3_errcode(db)));
        }
        const std::string mode = ColumnText(journal.Get(), 0);
        if (file != kInMemory && mode != "wal") {
            Log::Warning("KeyValueStore: " + file + " keeps the journal mode \"" + mode +
                         "\" instead of WAL");
        }
    }
    // FULL: a saved write must also survive a power cut, not only a crash.
    if (Exec(db, "PRAGMA synchronous=FULL", problem) != SQLITE_OK) return readOnly(problem);

    db_ = db;
    return OpenResult::Ok;
}

bool KeyValueStore::MoveAside(std::string& problem) {
    const std::string base = path_.string() + ".broken-" + Timestamp();
    std::string target = base;
    std::error_code ec;
    // If the base name and "-1" are both taken, the loop stops at "-2". This covers several moves
    // within one second.
    for (int n = 1; fs::exists(target, ec) && n < 1000; ++n) target = base + "-" + std::to_string(n);
    // The database goes first: if this fails, the sidecars are still beside it and the set stays
    // complete.
    fs::rename(path_, target, ec);
    if (ec) {
        problem = ec.message();
        return false;
    }
    // Sidecar files belong to the old database; a fresh one must not pick them up.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        const fs::path sidecar = path_.string() + suffix;
        if (!fs::exists(sidecar, ec)) continue;
        // The sidecar takes the new database name plus its suffix, so the moved set can still be
        // opened together. If it cannot be moved it is deleted, to keep it away from the fresh
        // store.
        fs::rename(sidecar, target + suffix, ec);
        if (ec) fs::remove(sidecar, ec);
    }
    problem = target;
    return true;
}

void KeyValueStore::Close() {
    if (db_ != nullptr) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
}

// The maps compare with std::less<>, so a string_view is looked up without building a string. The
// pointer holds until the entry is erased.
const KeyValueStore::Value* KeyValueStore::Find(std::string_view key) const {
    const auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

// The pending entry gets copies because the second insert moves from both. A later write to the
// same key replaces the earlier one, so Save() stores only the last value.
void KeyValueStore::Put(std::string_view key, Value value) {
    std::string name(key);
    pending_.insert_or_assign(name, value);
    values_.insert_or_assign(std::move(name), std::move(value));
}

int KeyValueStore::GetInt(std::string_view key, int defaultValue) const {
    const Value* value = Find(key);
    if (value == nullptr || !std::holds_alternative<int64_t>(*value)) return defaultValue;
    const int64_t stored = std::get<int64_t>(*value);
    // SetInt() cannot produce such a value, but the 64-bit column can hold one: 3000000000 is
    // above 2147483647, and a plain cast would wrap it to a negative number.
    if (stored < std::numeric_limits<int>::min() || stored > std::numeric_limits<int>::max()) {
        Log::Warning("KeyValueStore: \"" + std::string(key) + "\" holds " + std::to_string(stored) +
                     ", outside the 32-bit range; reading the default");
        return defaultValue;
    }
    return static_cast<int>(stored);
}

void KeyValueStore::SetInt(std::string_view key, int value) { Put(key, Value(int64_t{value})); }

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const Value* value = Find(key);
    if (value == nullptr || !std::holds_alternative<std::string>(*value)) return std::string(defaultValue);
    return std::get<std::string>(*value);
}

void KeyValueStore::SetString(std::string_view key, std::string_view value) {
    Put(key, Value(std::string(value)));
}

bool KeyValueStore::HasKey(std::string_view key) const { return Find(key) != nullptr; }

void KeyValueStore::DeleteKey(std::string_view key) {
    const auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
    // The empty optional tells Save() to delete the row. It is queued even for an unknown key,
    // where the DELETE simply matches nothing.
    pending_.insert_or_assign(std::string(key), std::nullopt);
}

// Earlier pending writes can be dropped because Save() empties the table before it replays
// pending_. After SetInt on a, DeleteAll and SetInt on b, it deletes all rows and then inserts b
// alone.
void KeyValueStore::DeleteAll() {
    values_.clear();
    pending_.clear();
    clearAllPending_ = true;
}

bool KeyValueStore::Save() {
    if (db_ == nullptr) {
        Log::Error("KeyValueStore: cannot save " + path_.string() + ": the store is in memory only (" +
                   std::to_string(pending_.size()) + " unsaved keys)");
        return false;
    }
    if (!HasUnsavedChanges()) return !walDirty_ || Checkpoint();

    std::string problem;
    // pending_ and clearAllPending_ are reset only after COMMIT, so a rollback loses nothing and
    // the next Save() replays the whole batch. `what` holds a copy of the message, taken before
    // ROLLBACK replaces it.
    auto failed = [&](const std::string& what) {
        std::string ignored;
        Exec(db_, "ROLLBACK", ignored);
        Log::Error("KeyValueStore: cannot save " + path_.string() + ": " + what);
        return false;
    };
    // Takes the write lock at once, so a second process holding it shows up here, after the busy
    // timeout, and not halfway through. No transaction is open on failure, hence no rollback.
    if (Exec(db_, "BEGIN IMMEDIATE", problem) != SQLITE_OK) {
        Log::Error("KeyValueStore: cannot save " + path_.string() + ": " + problem);
        return false;
    }
    if (clearAllPending_ && Exec(db_, "DELETE FROM prefs", problem) != SQLITE_OK) return failed(problem);

    Statement upsert(db_, "INSERT OR REPLACE INTO prefs (key, int_value, text_value) VALUES (?1, ?2, ?3)");
    Statement erase(db_, "DELETE FROM prefs WHERE key = ?1");
    if (!upsert.Ok() || !erase.Ok()) return failed(sqlite3_errmsg(db_));
    for (const auto& [key, value] : pending_) {
        sqlite3_stmt* stmt = value ? upsert.Get() : erase.Get();
        sqlite3_reset(stmt);
        // sqlite3_reset keeps old bindings. After a key holding 5, a key holding text would still
        // carry 5 in ?2, and with both value columns filled the CHECK of the table would reject
        // the row.
        sqlite3_clear_bindings(stmt);
        bool bound = BindText(stmt, 1, key);
        if (value && std::holds_alternative<int64_t>(*value)) {
            bound = bound && sqlite3_bind_int64(stmt, 2, std::get<int64_t>(*value)) == SQLITE_OK;
        } else if (value) {
            bound = bound && BindText(stmt, 3, std::get<std::string>(*value));
        }
        if (!bound || sqlite3_step(stmt) != SQLITE_DONE) return failed(sqlite3_errmsg(db_));
    }
    // Finishes both statements before COMMIT, which SQLite refuses while a write is still in
    // progress.
    sqlite3_reset(upsert.Get());
    sqlite3_reset(erase.Get());
    if (Exec(db_, "COMMIT", problem) != SQLITE_OK) return failed(problem);
    pending_.clear();
    clearAllPending_ = false;
    walDirty_ = true;
    // The commit is durable in the -wal already; a failed checkpoint only means the
    // main file catches up at the next one, so it does not fail the save.
    if (checkpointAfterSave_) Checkpoint();
    // Runs after the checkpoint, so a listener that copies the main file normally finds the new
    // commit in it. Nothing is pending by now, so a nested Save() does not commit again.
    if (savedListener_) savedListener_();
    return true;
}

// TRUNCATE waits for other readers and writers up to the busy timeout, then cuts the journal to
// zero bytes. Outside WAL mode, as for the in-memory store, SQLite reports success with nothing to
// copy.
bool KeyValueStore::Checkpoint() {
    if (db_ == nullptr) return false;
    int logFrames = 0;
    int checkpointed = 0;
    const int rc =
        sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, &logFrames, &checkpointed);
    if (rc != SQLITE_OK) {
        // Busy: a second copy of the game reads the store; the next save tries again.
        Log::Warning("KeyValueStore: cannot copy the saved writes of " + path_.string() +
                     " into the main file yet: " + ErrorText(db_, rc));
        return false;
    }
    walDirty_ = false;
    return true;
}

std::vector<StoreEntry> KeyValueStore::Keys() const {
    std::vector<StoreEntry> entries;
    entries.reserve(values_.size());
    for (const auto& [key, value] : values_) {
        if (std::holds_alternative<int64_t>(value)) {
            entries.push_back({key, StoreValueType::Int, std::to_string(std::get<int64_t>(value))});
        } else {
            entries.push_back({key, StoreValueType::String, std::get<std::string>(value)});
        }
    }
    return entries;
}

// Since tabs inside keys and values are escaped, the two raw tabs around the type are the only
// separators on a line, and the one raw line break ends it.
std::string KeyValueStore::DumpText() const {
    std::string out;
    for (const StoreEntry& entry : Keys()) {
        AppendEscaped(out, entry.key);
        out += entry.type == StoreValueType::Int ? "\tint\t" : "\tstring\t";
        AppendEscaped(out, entry.value);
        out += '\n';
    }
    return out;
}

}  // namespace eng
