/*
 * Keeps string keys with integer or text values in a map in memory and writes changes to a
 * one-table SQLite file when Save is called. Opening reads the whole table into values_, so reads
 * never touch the file; setters and deletes change values_ and queue the same change in pending_,
 * which Save applies in one transaction. A null db_ means memory only: the failed open has logged
 * why, and canReconnect_ tells Save whether it may try the file again. That flag, together with
 * readFromFile_, keeps a file whose keys were never read from being written over. New files are
 * made under a side name and moved into place, and damaged ones are renamed rather than deleted.
 */
#include "engine/storage/KeyValueStore.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <system_error>

#include "engine/core/Log.h"

namespace eng {

namespace fs = std::filesystem;

namespace {

// Must agree with the user_version written as text in kCreateSchema and in the repair inside
// Connect. A store with another version counts as damaged and is moved aside, so raising this
// number without a migration would set aside the stores players already have.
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
    // The -1 makes SQLite read the text up to its NUL. The code is kept because callers must tell
    // damage from other failures after the constructor has returned.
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

// The text is fetched before its size because fetching may convert the value and change the byte
// count. Using that count keeps a NUL inside a value; an SQL NULL becomes an empty string.
std::string ColumnText(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    if (text == nullptr) return {};
    return std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, column)));
}

// Connect turns on extended codes, which keep the primary code in the low byte.
// SQLITE_CORRUPT_VTAB, for example, is 267, and 267 & 0xff is 11, which is SQLITE_CORRUPT.
bool IsDamageCode(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Starts with the general text of the code and adds the connection's own message only when it says
// something different, so the same words do not appear twice.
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
        // Copied into `problem` before the free below, since SQLite allocated the message. It can
        // be null even on failure, and then the general text of the code stands in.
        problem = message != nullptr ? message : sqlite3_errstr(rc);
    }
    sqlite3_free(message);
    return rc;
}

std::string Timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &local);
    return buffer;
}

// Keeps each dumped entry on one line with tabs only between its fields. The backslash is escaped
// too, so a real tab (written \t) differs from a backslash followed by a t (written \\t).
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

// A failed query answers false, so a table that cannot be read is never taken for an empty one.
bool TableIsEmpty(sqlite3* db) {
    Statement any(db, "SELECT 1 FROM prefs LIMIT 1");
    return any.Ok() && sqlite3_step(any.Get()) == SQLITE_DONE;
}

// SQLITE_STATIC means SQLite keeps the pointer and not a copy, so the text must live until the
// statement has been stepped. Save passes strings held in pending_, which it clears only after the
// commit. Their data pointer is never null, so an empty string is bound as empty text and not as
// NULL.
bool BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    return sqlite3_bind_text64(stmt, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8) ==
           SQLITE_OK;
}

// The errno is asked first because it is more exact than SQLite's code: a general I/O error with
// ENOSPC becomes Full, where the code alone would give Failed. An errno of 0 or one not listed
// leaves the choice to the primary code.
StoreTrouble TroubleOf(int rc, int systemErrno) {
    switch (systemErrno) {
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return StoreTrouble::Full;
        case EACCES:
        case EPERM:
        case EROFS:
            return StoreTrouble::ReadOnly;
        default:
            break;
    }
    switch (rc & 0xff) {
        case SQLITE_FULL:
            return StoreTrouble::Full;
        case SQLITE_READONLY:
        case SQLITE_PERM:
            return StoreTrouble::ReadOnly;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return StoreTrouble::Busy;
        default:
            return StoreTrouble::Failed;
    }
}

// SQLITE_ERROR adds nothing of its own, so the errno decides alone. A value from another error
// category is no errno and is passed as 0, which ends in Failed.
StoreTrouble TroubleOf(const std::error_code& ec) {
    return TroubleOf(
        SQLITE_ERROR,
        ec.category() == std::generic_category() || ec.category() == std::system_category() ? ec.value() : 0);
}

// SQLite does not always keep the errno of a failed open: a vague failure is told
// apart by asking the file system.
StoreTrouble Refined(StoreTrouble trouble, const fs::path& file) {
    // Only the vague Failed is looked into. None passes through as well, which lets ConnectInPlace
    // call this after a success.
    if (trouble != StoreTrouble::Failed) return trouble;
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    std::error_code ec;
    // The folder must be writable as well as the file, because SQLite creates its journal and
    // index files beside the database.
    if (::access(folder.c_str(), W_OK) != 0 || (fs::exists(file, ec) && ::access(file.c_str(), W_OK) != 0))
        return StoreTrouble::ReadOnly;
    // f_bavail counts the blocks an ordinary user may still take, so a disk with only reserved
    // space left also reads as full.
    struct statvfs space {};
    if (::statvfs(folder.c_str(), &space) == 0 && space.f_bavail == 0) return StoreTrouble::Full;
    return trouble;
}

// The file name as an SQLite URI path: '%', '?' and '#' would end or change it.
std::string UriPath(const fs::path& file) {
    // For example "a?b.db" becomes "file:a%3Fb.db". The caller adds its own "?immutable=1"
    // afterwards, and that must be the first bare question mark in the name.
    std::string out = "file:";
    for (char c : file.string()) {
        if (c == '%' || c == '?' || c == '#') {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
            out += escaped;
        } else {
            out += c;
        }
    }
    return out;
}

bool Exists(const fs::path& file) {
    std::error_code ec;
    return fs::exists(file, ec);
}

// A missing or unreadable file counts as 0 bytes, so callers can ask whether a journal holds
// anything without checking first that it exists.
uintmax_t SizeOf(const fs::path& file) {
    std::error_code ec;
    const uintmax_t size = fs::file_size(file, ec);
    return ec ? 0 : size;
}

fs::path Sidecar(const fs::path& file, const char* suffix) { return fs::path(file.string() + suffix); }

// A database file with every journal file SQLite may have left beside it.
void RemoveWithSidecars(const fs::path& file) {
    // Errors are dropped on purpose: usually most of these files do not exist, and a caller that
    // needs the name free finds out at its next step.
    std::error_code ec;
    fs::remove(file, ec);
    for (const char* suffix : {"-wal", "-shm", "-journal"}) fs::remove(Sidecar(file, suffix), ec);
}

// Makes a rename or link in `folder` survive a power cut.
void SyncFolder(const fs::path& folder) {
    // Best effort: the move has already happened, so a folder that cannot be opened or synced does
    // not fail the caller. An empty path stands for the working folder.
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

KeyValueStore::KeyValueStore(const fs::path& file) : path_(file) { Open(); }

// Nothing is saved here. Writes still in pending_ are lost unless the owner called Save first.
KeyValueStore::~KeyValueStore() { Close(); }

// A relative XDG_DATA_HOME is ignored, as the XDG rules ask, because it would move the store with
// the working folder. Without a usable HOME the path starts at the working folder.
fs::path KeyValueStore::DefaultPath() {
#ifdef __EMSCRIPTEN__
    // The page mounts its IndexedDB there and loads it before main runs.
    return fs::path("/save") / "prefs.db";
#endif
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && *xdg != '\0' && fs::path(xdg).is_absolute()) {
        return fs::path(xdg) / "railsketch" / "prefs.db";
    }
    const char* home = std::getenv("HOME");
    const fs::path base = (home != nullptr && *home != '\0') ? fs::path(home) : fs::path(".");
    return base / ".local" / "share" / "railsketch" / "prefs.db";
}

// Tries the stages in order: the folder, a new file if none exists, then a connection that also
// reads the keys. Each failure leaves the object usable in memory; what differs is whether
// canReconnect_ is set, so that a later Save may try the disk.
void KeyValueStore::Open() {
    const std::string where = path_.string();
    if (path_ == fs::path(kInMemory)) {
        Opened opened = Connect(std::string(kInMemory), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, true);
        if (opened.result == OpenResult::Ok) {
            db_ = opened.db;
        } else {
            trouble_ = StoreTrouble::Failed;
            Log::Error("KeyValueStore: cannot start the in-memory store: " + opened.problem +
                       "; keeping values in plain memory, Save() will fail");
        }
        return;
    }

    if (path_.has_parent_path()) {
        std::error_code ec;
        fs::create_directories(path_.parent_path(), ec);
        if (ec) {
            trouble_ = TroubleOf(ec);
            // Allowed because no keys were found on disk that a later save could destroy. If a
            // file turns up before then, Reconnect sees that readFromFile_ is not set and refuses.
            canReconnect_ = true;
            Log::Error("KeyValueStore: cannot create the folder of " + where + ": " + ec.message() +
                       "; keeping values in memory only until a save can write them");
            return;
        }
    }

    // What a first start killed while making the store left beside it.
    RemoveWithSidecars(Sidecar(path_, ".new"));
    // The side file was cleared first, so a half-made store is never opened here: path_ either
    // holds a moved-in store or does not exist.
    if (!Exists(path_)) {
        std::string problem;
        StoreTrouble trouble = StoreTrouble::Failed;
        if (!CreateInPlace(problem, trouble)) {
            trouble_ = trouble;
            canReconnect_ = true;
            Log::Error("KeyValueStore: cannot create " + where + ": " + problem +
                       "; keeping values in memory only until a save can write them");
            return;
        }
    }

    std::error_code sizeError;
    // Measured before connecting, because Connect turns an empty file into a proper store and the
    // evidence would be gone.
    const bool emptyFile =
        fs::is_regular_file(path_, sizeError) && fs::file_size(path_, sizeError) == 0 && !sizeError;
    Opened opened = ConnectInPlace();
    switch (opened.result) {
        case OpenResult::Ok:
            db_ = opened.db;
            values_ = std::move(opened.values);
            readFromFile_ = true;
            canReconnect_ = true;
            // A store is only ever moved into place with its table, so an empty file lost it.
            if (emptyFile && opened.createdSchema) {
                Log::Error(
                    "KeyValueStore: " + where +
                    " was an empty file (0 bytes), so every saved key was gone; started a fresh store");
            }
            return;
        case OpenResult::Unusable: {
            // The file could not be taken for writing, but its keys may still be readable. If
            // Connect got as far as loading them they are used as they are; otherwise the file is
            // read again by a way that needs no write access.
            trouble_ = opened.trouble;
            std::string readProblem;
            if (opened.valuesRead) {
                values_ = std::move(opened.values);
            } else if (!ReadWithoutWriting(readProblem)) {
                Log::Error("KeyValueStore: cannot open " + where + ": " + opened.problem +
                           " (reading it as it is: " + readProblem +
                           "); keeping values in memory only, nothing will be saved");
                // canReconnect_ is left alone here: the file holds keys this run has not seen, and
                // a later save must not write among them.
                return;
            }
            // With the keys in memory, a later Save may open the same file again and add only this
            // run's changes.
            readFromFile_ = true;
            canReconnect_ = true;
            Log::Error("KeyValueStore: cannot write " + where + ": " + opened.problem + "; read its " +
                       std::to_string(values_.size()) +
                       " keys, and new writes stay in memory until a save can write them");
            return;
        }
        case OpenResult::Damaged:
            break;
    }

    std::string moveProblem;
    // On success `moveProblem` holds the new name of the damaged file, which the log line further
    // down prints.
    if (!MoveAside(moveProblem)) {
        trouble_ = StoreTrouble::Failed;
        Log::Error("KeyValueStore: " + where + " is damaged (" + opened.problem +
                   ") and cannot be moved aside (" + moveProblem +
                   "); starting empty in memory only, nothing will be saved");
        return;
    }
    Log::Error("KeyValueStore: " + where + " is damaged (" + opened.problem + "); moved it to " +
               moveProblem + " and started a fresh store");
    // The damaged keys are gone from this run: a later save may write the fresh ones.
    canReconnect_ = true;
    // path_ is free again after the move, so this takes the same route as a first start. values_
    // stays empty.
    Opened fresh = ConnectFresh();
    if (fresh.result != OpenResult::Ok) {
        trouble_ = fresh.trouble;
        Log::Error("KeyValueStore: cannot start a fresh store at " + where + ": " + fresh.problem +
                   "; keeping values in memory only until a save can write them");
        return;
    }
    db_ = fresh.db;
    readFromFile_ = true;
}

// Opens, checks and loads a database, and hands back an open handle only when the result is Ok.
// The checks run from the outside in: file integrity, set of tables, columns, version, rows. With
// `writable` false it creates no table, finishes no version and leaves the journal mode alone, so
// the caller gets only the keys.
KeyValueStore::Opened KeyValueStore::Connect(const std::string& name, int flags, bool writable) {
    Opened out;
    sqlite3* db = nullptr;
    // SQLite usually hands back a handle even when opening fails; it carries the error text and
    // still has to be closed, which is why failure goes through the lambda below.
    int rc = sqlite3_open_v2(name.c_str(), &db, flags, nullptr);
    // Keeps `db` closed on every early return below; keys read so far stay in `out`.
    auto fail = [&](OpenResult result, int code, std::string text) {
        out.result = result;
        out.problem = std::move(text);
        if (result == OpenResult::Unusable && out.trouble == StoreTrouble::None) {
            // The errno must be read before the handle is closed. A trouble set earlier by the
            // caller, as for a read-only file, is kept.
            out.trouble = TroubleOf(code, db != nullptr ? sqlite3_system_errno(db) : 0);
        }
        // The v2 close is needed because a Statement in the calling scope may still be alive. The
        // connection then lingers until that statement is finalized, where the plain close would
        // refuse with SQLITE_BUSY.
        sqlite3_close_v2(db);
        return std::move(out);
    };
    if (rc != SQLITE_OK) return fail(OpenResult::Unusable, rc, ErrorText(db, rc));
    // From here on codes carry details in their upper bits, so comparisons with a primary code
    // have to mask them first.
    sqlite3_extended_result_codes(db, 1);
    // Only a second copy of the game holds the lock; do not freeze a frame for long.
    sqlite3_busy_timeout(db, 500);
    std::string problem;

    {
        Statement check(db, "PRAGMA integrity_check");
        if (!check.Ok()) {
            const int code = check.PrepareCode();
            return fail(IsDamageCode(code) ? OpenResult::Damaged : OpenResult::Unusable, code,
                        ErrorText(db, code));
        }
        std::string verdict;
        // A sound database gives the single row "ok", a damaged one gives a row per fault. The
        // first row is enough for the log, but stepping goes on to the end so that a read error is
        // noticed too.
        while ((rc = sqlite3_step(check.Get())) == SQLITE_ROW) {
            if (verdict.empty()) verdict = ColumnText(check.Get(), 0);
        }
        if (rc != SQLITE_DONE) {
            return fail(IsDamageCode(rc) ? OpenResult::Damaged : OpenResult::Unusable, rc, ErrorText(db, rc));
        }
        if (verdict != "ok") return fail(OpenResult::Damaged, SQLITE_CORRUPT, "integrity check: " + verdict);
    }

    // An empty file becomes a fresh store; anything else must be exactly our table.
    std::vector<std::string> objects;
    {
        // SQLite's own objects start with "sqlite_", which is 7 characters, and are skipped. A
        // proper store therefore lists exactly one entry, "table prefs".
        Statement list(db,
                       "SELECT type || ' ' || name FROM sqlite_master WHERE substr(name, 1, 7) <> 'sqlite_'");
        if (!list.Ok())
            return fail(OpenResult::Damaged, list.PrepareCode(), ErrorText(db, list.PrepareCode()));
        while ((rc = sqlite3_step(list.Get())) == SQLITE_ROW) objects.push_back(ColumnText(list.Get(), 0));
        if (rc != SQLITE_DONE) return fail(OpenResult::Damaged, rc, ErrorText(db, rc));
    }
    // FULL: a saved write must also survive a power cut, not only a crash.
    if (writable && (rc = Exec(db, "PRAGMA synchronous=FULL", problem)) != SQLITE_OK)
        return fail(OpenResult::Unusable, rc, problem);
    if (objects.empty()) {
        if (writable) {
            // The script begins its own transaction, so an error in the middle leaves it open, and
            // the ROLLBACK ends it before the close. If BEGIN itself failed there is nothing to
            // roll back, and that second error is ignored.
            if ((rc = Exec(db, kCreateSchema, problem)) != SQLITE_OK) {
                std::string ignored;
                Exec(db, "ROLLBACK", ignored);
                return fail(OpenResult::Unusable, rc, "cannot create the table: " + problem);
            }
            out.createdSchema = true;
        }
    } else {
        const std::string wrongSchema = "it is not a key-value store of this game";
        // Any extra table, index or view counts as a foreign database. It is then moved aside
        // whole instead of being mixed with game data.
        if (objects != std::vector<std::string>{"table prefs"})
            return fail(OpenResult::Damaged, SQLITE_NOTADB, wrongSchema);
        std::vector<std::string> columns;
        Statement info(db, "PRAGMA table_info(prefs)");
        if (!info.Ok())
            return fail(OpenResult::Damaged, info.PrepareCode(), ErrorText(db, info.PrepareCode()));
        while ((rc = sqlite3_step(info.Get())) == SQLITE_ROW) columns.push_back(ColumnText(info.Get(), 1));
        // Column 1 of table_info is the column name. Order counts as well as spelling in this
        // comparison.
        if (columns != std::vector<std::string>{"key", "int_value", "text_value"}) {
            return fail(OpenResult::Damaged, SQLITE_NOTADB, wrongSchema);
        }
        int storedVersion = -1;
        {
            Statement version(db, "PRAGMA user_version");
            if (version.Ok() && sqlite3_step(version.Get()) == SQLITE_ROW)
                storedVersion = sqlite3_column_int(version.Get(), 0);
        }
        // Earlier builds created the table and its version in two commits; a kill between
        // them leaves an empty table without a version, which is only half made, not damaged.
        if (storedVersion == 0 && TableIsEmpty(db)) {
            if (writable) {
                Log::Warning("KeyValueStore: " + name +
                             " held an empty table without a version; finishing it");
                if ((rc = Exec(db, "PRAGMA user_version = 1", problem)) != SQLITE_OK)
                    return fail(OpenResult::Unusable, rc, problem);
            }
            // Set even when reading only, so that a half-made store passes the check below without
            // being changed.
            storedVersion = kSchemaVersion;
        }
        if (storedVersion != kSchemaVersion)
            return fail(OpenResult::Damaged, SQLITE_NOTADB, "unknown store version");

        Statement load(db, "SELECT key, int_value, text_value FROM prefs");
        if (!load.Ok())
            return fail(OpenResult::Damaged, load.PrepareCode(), ErrorText(db, load.PrepareCode()));
        while ((rc = sqlite3_step(load.Get())) == SQLITE_ROW) {
            sqlite3_stmt* row = load.Get();
            std::string key = ColumnText(row, 0);
            // The table's CHECK lets exactly one of the two value columns be set, so the column
            // that is filled gives the type. A row that fits neither branch is skipped.
            if (sqlite3_column_type(row, 1) == SQLITE_INTEGER) {
                out.values.insert_or_assign(std::move(key), Value(sqlite3_column_int64(row, 1)));
            } else if (sqlite3_column_type(row, 2) != SQLITE_NULL) {
                out.values.insert_or_assign(std::move(key), Value(ColumnText(row, 2)));
            }
        }
        if (rc != SQLITE_DONE) {
            // Half a list of keys must not pass for the whole: valuesRead stays unset and the map
            // is emptied before the failure is returned.
            out.values.clear();
            return fail(IsDamageCode(rc) ? OpenResult::Damaged : OpenResult::Unusable, rc, ErrorText(db, rc));
        }
    }
    // A failure after this point still carries the full set of keys, which Open uses to run from
    // memory when the file cannot be written.
    out.valuesRead = true;
    if (!writable) {
        out.result = OpenResult::Ok;
        out.db = db;
        return out;
    }

    // A store we can read but not write keeps its keys for this run.
    const bool persistent = name != kInMemory;
    // SQLite quietly opens a write-protected file read-only even when asked for read and write, so
    // the open succeeding proves nothing and the handle has to be asked.
    if (persistent && sqlite3_db_readonly(db, "main") == 1) {
        out.trouble = StoreTrouble::ReadOnly;
        return fail(OpenResult::Unusable, SQLITE_READONLY, "the file is read-only");
    }
    {
        Statement journal(db, "PRAGMA journal_mode=WAL");
        if (!journal.Ok() || sqlite3_step(journal.Get()) != SQLITE_ROW) {
            const int code = sqlite3_errcode(db);
            return fail(OpenResult::Unusable, code,
                        "cannot switch to the WAL journal: " + ErrorText(db, code));
        }
        const std::string mode = ColumnText(journal.Get(), 0);
        if (persistent && mode != "wal") {
            Log::Warning("KeyValueStore: " + name + " keeps the journal mode \"" + mode +
                         "\" instead of WAL");
        }
    }
    out.result = OpenResult::Ok;
    out.db = db;
    return out;
}

// Opens without SQLITE_OPEN_CREATE, so a missing file is a failure and not a silent new store.
// Which side files existed is noted first, so that the cleanup after a failure removes only what
// this attempt left.
KeyValueStore::Opened KeyValueStore::ConnectInPlace() {
    const fs::path wal = Sidecar(path_, "-wal");
    const fs::path shm = Sidecar(path_, "-shm");
    const bool hadWal = Exists(wal);
    const bool hadShm = Exists(shm);
    Opened opened = Connect(path_.string(), SQLITE_OPEN_READWRITE, true);
    opened.trouble = Refined(opened.trouble, path_);
    if (opened.result != OpenResult::Ok) {
        // A try on a full disk leaves a stub index (3 bytes) and an empty journal.
        std::error_code ec;
        if (!hadShm) fs::remove(shm, ec);
        // Only an empty journal goes. One with content may hold committed saves that have not
        // reached the main file.
        if (!hadWal && SizeOf(wal) == 0) fs::remove(wal, ec);
    }
    return opened;
}

KeyValueStore::Opened KeyValueStore::ConnectFresh() {
    Opened opened;
    opened.trouble = StoreTrouble::Failed;
    if (!CreateInPlace(opened.problem, opened.trouble)) return opened;
    opened = ConnectInPlace();
    // A Damaged result carries no trouble of its own, and callers copy this value into trouble_,
    // where None would mean that all is well.
    if (opened.result != OpenResult::Ok && opened.trouble == StoreTrouble::None)
        opened.trouble = StoreTrouble::Failed;
    return opened;
}

// Builds the complete store as path_ plus ".new" and then gives it its real name in one step, so
// being killed at any moment leaves either no store or a whole one. On failure `problem` and
// `trouble` are filled and the side file is removed.
bool KeyValueStore::CreateInPlace(std::string& problem, StoreTrouble& trouble) {
    const fs::path fresh = Sidecar(path_, ".new");
    RemoveWithSidecars(fresh);
    Opened made = Connect(fresh.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, true);
    if (made.result != OpenResult::Ok) {
        problem = made.problem;
        trouble = Refined(made.trouble == StoreTrouble::None ? StoreTrouble::Failed : made.trouble, fresh);
        RemoveWithSidecars(fresh);
        return false;
    }
    // The last connection to close folds its journal into the file and removes it.
    sqlite3_close_v2(made.db);
    // A link never replaces a store that another copy of the game moved in meanwhile.
    if (::link(fresh.c_str(), path_.c_str()) == 0 || errno == EEXIST) {
        // After a link the same file has two names, and this drops the temporary one. After EEXIST
        // it throws away our empty store and leaves the other one in place.
        std::error_code ec;
        fs::remove(fresh, ec);
    } else {
        std::error_code ec;
        // Reached where linking failed for another reason, such as a file system without hard
        // links. It comes second because a rename replaces an existing target.
        fs::rename(fresh, path_, ec);
        if (ec) {
            problem = ec.message();
            trouble = TroubleOf(ec);
            RemoveWithSidecars(fresh);
            return false;
        }
    }
    SyncFolder(path_.parent_path());
    return true;
}

// Fills values_ without changing the store or its side files, and leaves no connection open. With
// saved writes waiting in a -wal it first tries a private copy, and falls back to the file alone
// if any step of that fails.
bool KeyValueStore::ReadWithoutWriting(std::string& problem) {
    // SQLite reads a -wal only where it may write the index beside it, so saved writes
    // still in one are read from a copy in a folder of our own.
    const fs::path wal = Sidecar(path_, "-wal");
    const bool walHolds = SizeOf(wal) > 0;
    std::error_code tempError;
    const fs::path temp = fs::temp_directory_path(tempError);
    if (walHolds && !tempError) {
        // mkdtemp replaces the six X characters in place, so `pattern` is the name of the new
        // folder afterwards.
        std::string pattern = (temp / "railsketch-store-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) {
            const fs::path copy = fs::path(pattern) / "prefs.db";
            std::error_code ec;
            fs::copy_file(path_, copy, ec);
            // SQLite finds a journal by its name, so the copy must be called like the copied
            // database with "-wal" added.
            if (!ec) fs::copy_file(wal, Sidecar(copy, "-wal"), ec);
            Opened read;
            // The copy is opened for writing because replaying its journal needs an index file
            // beside it, while `writable` false still keeps Connect from altering the schema or
            // journal mode.
            if (!ec) read = Connect(copy.string(), SQLITE_OPEN_READWRITE, false);
            if (read.result == OpenResult::Ok) sqlite3_close_v2(read.db);
            // Runs after the close and on failure as well, so no copy of the saved data stays in
            // the temporary folder.
            fs::remove_all(pattern, ec);
            if (read.result == OpenResult::Ok) {
                values_ = std::move(read.values);
                return true;
            }
        }
    }
    // Immutable: no lock, no index, no journal; nothing is written beside the file.
    Opened read = Connect(UriPath(path_) + "?immutable=1", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, false);
    if (read.result != OpenResult::Ok) {
        problem = read.problem;
        return false;
    }
    sqlite3_close_v2(read.db);
    values_ = std::move(read.values);
    // An immutable open ignores the journal, so the newest saves are missing from what was just
    // read.
    if (walHolds) {
        Log::Warning("KeyValueStore: the last saves of " + path_.string() +
                     " wait in its -wal, which cannot be read here; showing the keys saved before them");
    }
    return true;
}

// Called by Save when there is no connection. It either takes up the existing file again or makes
// a new one; on failure db_ stays null and trouble_ and `problem` say why.
bool KeyValueStore::Reconnect(std::string& problem) {
    if (Exists(path_)) {
        if (!readFromFile_) {
            // Another program made it after this run started without one: its keys are not ours to overwrite.
            canReconnect_ = false;
            trouble_ = StoreTrouble::Failed;
            problem = "a store appeared there that this run never read; not writing over it";
            return false;
        }
        Opened opened = ConnectInPlace();
        if (opened.result != OpenResult::Ok) {
            trouble_ = opened.trouble == StoreTrouble::None ? StoreTrouble::Failed : opened.trouble;
            problem = opened.problem;
            return false;
        }
        // The keys Connect has just read are dropped: values_ remains what this run works with,
        // and pending_ holds the changes still to be written on top of the file.
        db_ = opened.db;
        return true;
    }
    if (path_.has_parent_path()) {
        std::error_code ec;
        fs::create_directories(path_.parent_path(), ec);
        if (ec) {
            trouble_ = TroubleOf(ec);
            problem = "cannot create its folder: " + ec.message();
            return false;
        }
    }
    Opened opened = ConnectFresh();
    if (opened.result != OpenResult::Ok) {
        trouble_ = opened.trouble;
        problem = opened.problem;
        return false;
    }
    db_ = opened.db;
    readFromFile_ = true;
    // The new file holds nothing yet: every key of this run goes in.
    for (const auto& [key, value] : values_) pending_.insert_or_assign(key, value);
    return true;
}

// The first failure of a row is logged as an error and the following ones as warnings, until a
// successful save resets saveFailing_. The listener hears of each failure. pending_ is left as it
// is, so the next save carries the same changes.
void KeyValueStore::SaveFailed(StoreTrouble trouble, const std::string& problem) {
    trouble_ = Refined(trouble == StoreTrouble::None ? StoreTrouble::Failed : trouble, path_);
    const std::string text = "KeyValueStore: cannot save " + path_.string() + ": " + problem + " (" +
                             std::to_string(pending_.size()) + " unsaved keys kept in memory)";
    if (saveFailing_) {
        Log::Warning(text);
    } else {
        Log::Error(text);
    }
    saveFailing_ = true;
    if (saveFailedListener_) saveFailedListener_(trouble_);
}

// `problem` has two uses: the reason when this returns false, the new file name when it returns
// true.
bool KeyValueStore::MoveAside(std::string& problem) {
    const std::string base = path_.string() + ".broken-" + Timestamp();
    std::string target = base;
    std::error_code ec;
    // The timestamp counts whole seconds, so a second damaged store within the same second gets
    // "-1" added, the next one "-2".
    for (int n = 1; fs::exists(target, ec) && n < 1000; ++n) target = base + "-" + std::to_string(n);
    fs::rename(path_, target, ec);
    if (ec) {
        problem = ec.message();
        return false;
    }
    // Sidecar files belong to the old database; a fresh one must not pick them up.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        const fs::path sidecar = path_.string() + suffix;
        if (!fs::exists(sidecar, ec)) continue;
        fs::rename(sidecar, target + suffix, ec);
        // A side file that cannot be moved is deleted, since the fresh database would otherwise
        // take the old journal for its own.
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

// The result points into values_ and is only good until that key is deleted or the map is cleared.
const KeyValueStore::Value* KeyValueStore::Find(std::string_view key) const {
    const auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

// The queue keeps one entry per key, the newest: setting a key to 1 and then to 2 before a save
// writes only the 2, and setting a deleted key again replaces its queued deletion.
void KeyValueStore::Put(std::string_view key, Value value) {
    std::string name(key);
    pending_.insert_or_assign(name, value);
    values_.insert_or_assign(std::move(name), std::move(value));
}

// A key that holds text gives the default, with no conversion. Values are stored with 64 bits, so
// a stored 3000000000 is also answered with the default and a warning instead of wrapping to a
// negative number.
int KeyValueStore::GetInt(std::string_view key, int defaultValue) const {
    const Value* value = Find(key);
    if (value == nullptr || !std::holds_alternative<int64_t>(*value)) return defaultValue;
    const int64_t stored = std::get<int64_t>(*value);
    if (stored < std::numeric_limits<int>::min() || stored > std::numeric_limits<int>::max()) {
        Log::Warning("KeyValueStore: \"" + std::string(key) + "\" holds " + std::to_string(stored) +
                     ", outside the 32-bit range; reading the default");
        return defaultValue;
    }
    return static_cast<int>(stored);
}

void KeyValueStore::SetInt(std::string_view key, int value) { Put(key, Value(int64_t{value})); }

// As with integers, the type must match: a key holding the integer 5 gives the default and not
// "5".
std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const Value* value = Find(key);
    if (value == nullptr || !std::holds_alternative<std::string>(*value)) return std::string(defaultValue);
    return std::get<std::string>(*value);
}

void KeyValueStore::SetString(std::string_view key, std::string_view value) {
    Put(key, Value(std::string(value)));
}

bool KeyValueStore::HasKey(std::string_view key) const { return Find(key) != nullptr; }

// An empty optional in pending_ stands for a deletion. It is queued even when the key is not in
// memory; deleting a row that does not exist does no harm in SQL.
void KeyValueStore::DeleteKey(std::string_view key) {
    const auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
    pending_.insert_or_assign(std::string(key), std::nullopt);
}

// Earlier queued changes can go because Save empties the table before it applies pending_. Set a,
// DeleteAll, set b therefore saves as a cleared table with only b in it.
void KeyValueStore::DeleteAll() {
    values_.clear();
    pending_.clear();
    clearAllPending_ = true;
}

// Returns true once no change is left unwritten. With a connection it runs one transaction, so
// either the full queue reaches the file or none of it does.
bool KeyValueStore::Save() {
    if (db_ == nullptr) {
        // Nothing to lose; the next save with writes tries the file again.
        if (!HasUnsavedChanges()) return true;
        if (!canReconnect_) {
            SaveFailed(trouble_, "the store is in memory only");
            return false;
        }
        std::string problem;
        if (!Reconnect(problem)) {
            SaveFailed(trouble_, problem + "; trying again at the next save");
            return false;
        }
        Log::Info("KeyValueStore: " + path_.string() + " takes writes again");
    }
    // With nothing to write the failure state is cleared, but an earlier checkpoint that did not
    // get through is tried again, and its outcome is the answer.
    if (!HasUnsavedChanges()) {
        saveFailing_ = false;
        trouble_ = StoreTrouble::None;
        return !walDirty_ || Checkpoint();
    }

    std::string problem;
    auto failed = [&](int rc, const std::string& what) {
        // Read before the ROLLBACK, which would overwrite the connection's last error. `what` is
        // already a string of its own by then, so SQLite's message buffer may change.
        const StoreTrouble trouble = TroubleOf(rc, sqlite3_system_errno(db_));
        std::string ignored;
        Exec(db_, "ROLLBACK", ignored);
        SaveFailed(trouble, what);
        return false;
    };
    // IMMEDIATE takes the write lock at the start, waiting up to the 500 ms set in Connect, so
    // another writer shows up here and not half-way through. No transaction is open if this fails,
    // hence no rollback.
    int rc = Exec(db_, "BEGIN IMMEDIATE", problem);
    if (rc != SQLITE_OK) {
        SaveFailed(TroubleOf(rc, sqlite3_system_errno(db_)), problem);
        return false;
    }
    if (clearAllPending_ && (rc = Exec(db_, "DELETE FROM prefs", problem)) != SQLITE_OK)
        return failed(rc, problem);

    // Replacing the whole row lets a key change its type: the value column that is not bound
    // becomes NULL, as the table's CHECK demands.
    Statement upsert(db_, "INSERT OR REPLACE INTO prefs (key, int_value, text_value) VALUES (?1, ?2, ?3)");
    Statement erase(db_, "DELETE FROM prefs WHERE key = ?1");
    if (!upsert.Ok() || !erase.Ok()) return failed(sqlite3_errcode(db_), sqlite3_errmsg(db_));
    for (const auto& [key, value] : pending_) {
        sqlite3_stmt* stmt = value ? upsert.Get() : erase.Get();
        sqlite3_reset(stmt);
        // A reset keeps the old bindings. Without this line an integer key followed by a text key
        // would send both values in the second row, and the CHECK would refuse it.
        sqlite3_clear_bindings(stmt);
        bool bound = BindText(stmt, 1, key);
        if (value && std::holds_alternative<int64_t>(*value)) {
            bound = bound && sqlite3_bind_int64(stmt, 2, std::get<int64_t>(*value)) == SQLITE_OK;
        } else if (value) {
            bound = bound && BindText(stmt, 3, std::get<std::string>(*value));
        }
        if (!bound || sqlite3_step(stmt) != SQLITE_DONE)
            return failed(sqlite3_errcode(db_), sqlite3_errmsg(db_));
    }
    // The bindings still point into pending_, but neither statement is stepped again after this,
    // so the clear below is harmless to them.
    sqlite3_reset(upsert.Get());
    sqlite3_reset(erase.Get());
    if ((rc = Exec(db_, "COMMIT", problem)) != SQLITE_OK) return failed(rc, problem);
    // Emptied only after the commit has succeeded; every failure path above returns with the queue
    // complete.
    pending_.clear();
    clearAllPending_ = false;
    walDirty_ = true;
    saveFailing_ = false;
    trouble_ = StoreTrouble::None;
    // The commit is durable in the -wal already; a failed checkpoint only means the
    // main file catches up at the next one, so it does not fail the save.
    if (checkpointAfterSave_) Checkpoint();
    // Comes last, so a listener that copies the file elsewhere finds the commit done and the
    // checkpoint already tried. A save with nothing to write does not call it.
    if (savedListener_) savedListener_();
    return true;
}

// Copies the commits waiting in the -wal into the main file and cuts the -wal to zero length. On
// failure walDirty_ stays set, which makes the next Save try again even without new changes.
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

// Lists what is in memory, so unsaved writes are included and unsaved deletions are already
// missing. Integers are turned into decimal text.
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

// One line per key: name, type and value with tabs between. A key "level" holding 3 gives level,
// int and 3; an empty store gives an empty string.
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
