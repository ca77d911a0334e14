#pragma once

#ifdef __EMSCRIPTEN__

#include <functional>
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
    // Once a frame: notices the end of a copy (or its time-out) and starts a retry when
    // one is due.
    static void Tick();
    // Called after each failed copy with the failures in a row and why (needs Attach).
    static void SetCopyFailedListener(std::function<void(int, const std::string&)> listener);
    // Saves the store and starts its copy now, from a page event, without waiting for a
    // frame (a hidden page gets none).
    static void FlushNow();
    // "idle", "copying", "waiting" (a save not yet copied) with the failures in a row.
    static std::string Describe();
};

}  // namespace eng

#endif
