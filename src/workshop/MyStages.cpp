/*
 * Keeps the player's stages as numbered keys in a key-value store. Each operation reads the whole
 * list; Save and Remove change it in memory and write it all back, which keeps the numbering free
 * of gaps. Stages stay encoded until List decodes them.
 */
#include "src/workshop/MyStages.h"

#include <algorithm>

#include "engine/storage/KeyValueStore.h"

namespace {

constexpr const char* kCount = "WORKSHOP_STAGE_COUNT";
// Indices count from 0, keys from 1: Key("NAME", 0) is "WORKSHOP_NAME_1".
std::string Key(const char* what, size_t n) {
    return std::string("WORKSHOP_") + what + "_" + std::to_string(n + 1);
}

// Holds the share code undecoded, so a stage that List leaves out still survives a rewrite.
struct Stored {
    std::string name;
    std::string code;
    bool proven = false;
};

std::vector<Stored> ReadAll(const eng::KeyValueStore& store) {
    std::vector<Stored> all;
    // Clamped, so a damaged count can't start an endless or negative read.
    const int count = std::clamp(store.GetInt(kCount, 0), 0, MyStages::MaxStages);
    for (size_t n = 0; n < static_cast<size_t>(count); ++n)
        all.push_back({store.GetString(Key("NAME", n)), store.GetString(Key("STAGE", n)),
                       store.GetInt(Key("PROVEN", n), 0) == 1});
    return all;
}

void WriteAll(eng::KeyValueStore& store, const std::vector<Stored>& all, size_t before) {
    for (size_t n = 0; n < all.size(); ++n) {
        store.SetString(Key("NAME", n), all[n].name);
        store.SetString(Key("STAGE", n), all[n].code);
        store.SetInt(Key("PROVEN", n), all[n].proven ? 1 : 0);
    }
    // `before` is the old count. Going from 5 stages to 4 leaves n = 4 here, which deletes the
    // keys ending in _5.
    for (size_t n = all.size(); n < before; ++n) {
        store.DeleteKey(Key("NAME", n));
        store.DeleteKey(Key("STAGE", n));
        store.DeleteKey(Key("PROVEN", n));
    }
    store.SetInt(kCount, static_cast<int>(all.size()));
    store.Save();
}

}  // namespace

std::vector<MyStages::Entry> MyStages::List() const {
    std::vector<Entry> entries;
    for (const Stored& stored : ReadAll(store_)) {
        std::string error;
        std::optional<ShareCode::Stage> stage = ShareCode::Decode(stored.code, error);
        if (stage) entries.push_back({stored.name, stored.proven, std::move(*stage)});
    }
    return entries;
}

bool MyStages::Save(const std::string& name, const ShareCode::Stage& stage, bool proven, std::string& error) {
    if (name.empty() || name.size() > MaxNameChars) {
        error = "a stage's name has 1 to " + std::to_string(MaxNameChars) + " characters";
        return false;
    }
    ShareCode::Stage kept = stage;
    // Works on a copy, so the caller's stage keeps its lines.
    if (!proven) kept.solution.clear();
    const std::optional<std::string> code = ShareCode::Encode(kept, error);
    if (!code) return false;
    std::vector<Stored> all = ReadAll(store_);
    const size_t before = all.size();
    auto same = std::find_if(all.begin(), all.end(), [&](const Stored& s) { return s.name == name; });
    // Replacing keeps the stage's place in the list and works even when the list is full.
    if (same != all.end()) {
        *same = {name, *code, proven};
    } else if (all.size() >= static_cast<size_t>(MaxStages)) {
        error = "MY STAGES keeps " + std::to_string(MaxStages) + " stages: remove one first";
        return false;
    } else {
        all.push_back({name, *code, proven});
    }
    WriteAll(store_, all, before);
    return true;
}

bool MyStages::Remove(const std::string& name) {
    std::vector<Stored> all = ReadAll(store_);
    const size_t before = all.size();
    all.erase(std::remove_if(all.begin(), all.end(), [&](const Stored& s) { return s.name == name; }),
              all.end());
    // Nothing matched, so the store is left unwritten.
    if (all.size() == before) return false;
    WriteAll(store_, all, before);
    return true;
}
