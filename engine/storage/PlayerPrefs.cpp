/*
 * Keeps the current store pointer and the in-memory fallback in function-local statics, so both
 * are ready on first use and the fallback is built only when needed.
 */
#include "engine/storage/PlayerPrefs.h"

namespace eng {

namespace {

KeyValueStore*& Current() {
    static KeyValueStore* current = nullptr;
    return current;
}

KeyValueStore& Fallback() {
    static KeyValueStore fallback{std::filesystem::path(KeyValueStore::kInMemory)};
    return fallback;
}

}  // namespace

void PlayerPrefs::SetStore(KeyValueStore* store) { Current() = store; }

KeyValueStore& PlayerPrefs::Store() {
    KeyValueStore* current = Current();
    return current != nullptr ? *current : Fallback();
}

}  // namespace eng
