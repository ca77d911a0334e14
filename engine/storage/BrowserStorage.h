#pragma once

#ifdef __EMSCRIPTEN__

#include <string>

namespace eng {

class KeyValueStore;

// In the browser the store's file lives on the page's IndexedDB file system, which the
// page mounts at /save and loads before main runs. Writes land in memory first; every
// save of the attached store copies them to IndexedDB (see StoreSync for the retries).
class BrowserStorage {
public:
    static void Attach(KeyValueStore& store);
    static void Detach();
    // Once a frame: notices the end of a copy and starts a retry when one is due.
    static void Tick();
    // "idle", "copying", "waiting" (a save not yet copied) with the failures in a row.
    static std::string Describe();
};

}  // namespace eng

#endif
