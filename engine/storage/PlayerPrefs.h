#pragma once

#include <string>
#include <string_view>

#include "engine/storage/KeyValueStore.h"

namespace eng {

// The static door to the current key-value store, for game code that has no store at
// hand. Without SetStore it uses a store of its own kept in memory. Main thread only.
class PlayerPrefs {
public:
    // Routes every call to `store` (not owned; it must outlive its use here), or back to
    // the built-in in-memory store for null.
    static void SetStore(KeyValueStore* store);
    static KeyValueStore& Store();

    static int GetInt(std::string_view key, int defaultValue = 0) {
        return Store().GetInt(key, defaultValue);
    }
    static void SetInt(std::string_view key, int value) { Store().SetInt(key, value); }
    static std::string GetString(std::string_view key, std::string_view defaultValue = "") {
        return Store().GetString(key, defaultValue);
    }
    static void SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
    static bool HasKey(std::string_view key) { return Store().HasKey(key); }
    static void DeleteKey(std::string_view key) { Store().DeleteKey(key); }
    static void DeleteAll() { Store().DeleteAll(); }
    // Commits every pending write of the current store; false when it cannot be written.
    static bool Save() { return Store().Save(); }
};

}  // namespace eng
