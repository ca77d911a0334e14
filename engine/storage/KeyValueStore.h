#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;

namespace eng {

enum class StoreValueType { Int, String };

// Why the store cannot be written right now.
enum class StoreTrouble {
    None,
    ReadOnly,  // the file or its folder takes no writes
    Full,      // no space left on the device (or the file size limit is reached)
    Busy,      // another program holds the file locked
    Failed,    // anything else
};

// One stored key as the dump shows it: the value written as text.
struct StoreEntry {
    std::string key;
    StoreValueType type;
    std::string value;

    bool operator==(const StoreEntry&) const = default;
};

// The persistent map of string keys to integers or strings, kept in one SQLite file.
// Writes are held in memory (and seen by reads at once) until Save() commits them all
// in one transaction, so a crash loses at most what was not saved. A new store is made
// beside its place and moved in once its table is committed, so a file in the place
// always held a store. A damaged file is moved aside and replaced by a fresh store. A
// file that can be read but not written (read-only, full disk) is read as it is: the
// store works in memory, Save() reports false and tries the file again each time. No
// call throws. Main thread only.
class KeyValueStore {
public:
    // Location that keeps the store in memory only (tests); Save() still succeeds.
    static constexpr std::string_view kInMemory = ":memory:";

    // Opens the store at `file` (folders are created), or in memory for kInMemory.
    explicit KeyValueStore(const std::filesystem::path& file = std::filesystem::path(kInMemory));
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // "$XDG_DATA_HOME/railsketch/prefs.db", else "~/.local/share/railsketch/prefs.db".
    static std::filesystem::path DefaultPath();

    // Integers are 32-bit for the game and stored in a 64-bit column. A key holding a
    // string (or a stored value outside the 32-bit range) reads as the default.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    void SetInt(std::string_view key, int value);
    // A key holding an integer reads as the default.
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
    void SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Commits every write since the last Save in one transaction, then copies the journal
    // into the main file (a checkpoint), so a saved write survives the loss of the "-wal"
    // file. False (with a logged error) when the store cannot be written; the writes then
    // stay pending and the next Save tries again (reopening the file when it was read
    // only). With nothing pending it only retries a checkpoint that did not finish.
    // The one flush of the game: pausing, losing focus and quitting all come here.
    bool Save();
    // Moves every committed write from the "-wal" file into the main file and empties the
    // journal; false when the store is not persistent or another connection holds it busy.
    bool Checkpoint();
    // On by default. Off leaves committed writes in the journal until SQLite's own
    // checkpoint or the close, as a plain WAL store does: only for measuring the cost.
    void SetCheckpointAfterSave(bool enabled) { checkpointAfterSave_ = enabled; }
    // Called after every Save that committed something (one listener; empty to clear),
    // e.g. to copy the file to storage the platform keeps elsewhere.
    void SetSavedListener(std::function<void()> listener) { savedListener_ = std::move(listener); }
    // Called after every Save that failed, with why (one listener; empty to clear).
    void SetSaveFailedListener(std::function<void(StoreTrouble)> listener) {
        saveFailedListener_ = std::move(listener);
    }
    // Why the last open or Save could not write; None once a Save succeeded.
    StoreTrouble Trouble() const { return trouble_; }

    // Every key, sorted by key (byte order), including unsaved writes.
    std::vector<StoreEntry> Keys() const;
    // Keys() as lines "KEY<TAB>int<TAB>VALUE" / "KEY<TAB>string<TAB>VALUE"; tabs, line
    // breaks and backslashes inside keys and values are escaped so each key is one line.
    std::string DumpText() const;

    // False when the store lives in memory only because its file could not be written
    // (its keys may still have been read from it; see Trouble()).
    bool IsPersistent() const { return db_ != nullptr; }
    bool HasUnsavedChanges() const { return clearAllPending_ || !pending_.empty(); }
    const std::filesystem::path& Path() const { return path_; }

private:
    using Value = std::variant<int64_t, std::string>;
    using Values = std::map<std::string, Value, std::less<>>;

    enum class OpenResult { Ok, Damaged, Unusable };

    // What one attempt to open a file found.
    struct Opened {
        OpenResult result = OpenResult::Unusable;
        sqlite3* db = nullptr;  // set for Ok only
        Values values;
        bool valuesRead = false;  // `values` holds the file's keys (also when not writable)
        bool createdSchema = false;
        StoreTrouble trouble = StoreTrouble::None;
        std::string problem;
    };

    void Open();
    // Opens `name` with the SQLite `flags`; `writable` asks for a store that takes writes
    // (a table is made in an empty file, the journal switched to WAL).
    static Opened Connect(const std::string& name, int flags, bool writable);
    // Connect on the store's own file, removing the journal files a failed try made.
    Opened ConnectInPlace();
    // Makes a fresh store beside the file and moves it into place.
    bool CreateInPlace(std::string& problem, StoreTrouble& trouble);
    // CreateInPlace, then ConnectInPlace; the trouble is never None on failure.
    Opened ConnectFresh();
    // Reads the keys of a file that cannot be opened for writing.
    bool ReadWithoutWriting(std::string& problem);
    // Opens the file for writing again after an open or Save that could not.
    bool Reconnect(std::string& problem);
    void SaveFailed(StoreTrouble trouble, const std::string& problem);
    bool MoveAside(std::string& problem);
    void Close();
    const Value* Find(std::string_view key) const;
    void Put(std::string_view key, Value value);

    std::filesystem::path path_;
    sqlite3* db_ = nullptr;
    // The full current view (saved rows plus pending writes), ordered for Keys().
    Values values_;
    // Writes since the last Save: a value to store, or none to delete.
    std::map<std::string, std::optional<Value>, std::less<>> pending_;
    bool clearAllPending_ = false;
    bool checkpointAfterSave_ = true;
    // Commits that have not reached the main file yet.
    bool walDirty_ = false;
    // values_ stand for the file as it is, or there was no file: a Save may write there
    // once it can, without losing a key this run has not seen.
    bool canReconnect_ = false;
    // values_ were read from the file (else there was none when the store opened).
    bool readFromFile_ = false;
    // The last Save failed: later failures are only warned about.
    bool saveFailing_ = false;
    StoreTrouble trouble_ = StoreTrouble::None;
    std::function<void()> savedListener_;
    std::function<void(StoreTrouble)> saveFailedListener_;
};

}  // namespace eng
