/*
 * Carries saves of one attached store to IndexedDB without blocking the frame. A save asks the
 * StoreSync for a copy, which starts an asynchronous file-system sync in JavaScript; that side
 * only leaves its outcome in Module.storeCopy. Tick polls the outcome, reports it to the StoreSync
 * and then gives it the current time, so completion is noticed only while Tick keeps being called.
 */
#include "engine/storage/BrowserStorage.h"

#ifdef __EMSCRIPTEN__

#include <emscripten.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/storage/KeyValueStore.h"
#include "engine/storage/StoreSync.h"

// The copy runs in JavaScript; its outcome waits in Module.storeCopy until the next Tick.
EM_JS(void, railsketch_store_copy_begin, (), {
    Module.storeCopy = {done : false, error : ""};
    try {
        // The argument false means from memory to persistent storage; true would load the stored
        // files over those in memory.
        FS.syncfs(false, function(err) {
            Module.storeCopy.done = true;
            if (err) Module.storeCopy.error = String((err && (err.message || err.code || err.errno)) || err);
        });
    } catch (e) {
        // A throw means the callback may never come, so the failure is recorded here; otherwise
        // the state would stay at -1 and the copy would never end.
        Module.storeCopy.done = true;
        Module.storeCopy.error = String(e);
    }
});

// -1 while copying, 0 once copied, 1 after a failure.
EM_JS(int, railsketch_store_copy_state, (), {
    const copy = Module.storeCopy;
    if (!copy || !copy.done) return -1;
    return copy.error ? 1 : 0;
});

// Returns a NUL-terminated UTF-8 copy on the C heap, which the caller must free.
EM_JS(char*, railsketch_store_copy_error, (), {
    const text = (Module.storeCopy && Module.storeCopy.error) || "unknown error";
    const size = lengthBytesUTF8(text) + 1;
    const out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});

namespace eng {

namespace {

double NowSeconds() { return emscripten_get_now() / 1000.0; }

struct Attached {
    KeyValueStore* store = nullptr;
    StoreSync sync{[] { railsketch_store_copy_begin(); }};
};

std::unique_ptr<Attached>& Current() {
    static std::unique_ptr<Attached> current;
    return current;
}

}  // namespace

void BrowserStorage::Attach(KeyValueStore& store) {
    // Clears the listener of the previous store first, so its saves no longer request copies.
    Detach();
    Current() = std::make_unique<Attached>();
    Current()->store = &store;
    store.SetSavedListener([] {
        if (Current()) Current()->sync.Request(NowSeconds());
    });
}

void BrowserStorage::Detach() {
    if (!Current()) return;
    // The store is held by raw pointer and used here, so it must outlive its attachment.
    Current()->store->SetSavedListener({});
    Current().reset();
}

void BrowserStorage::Tick() {
    Attached* attached = Current().get();
    if (!attached) return;
    StoreSync& sync = attached->sync;
    if (sync.copying()) {
        const int state = railsketch_store_copy_state();
        if (state == 0) {
            sync.Finished(true, {}, NowSeconds());
        } else if (state == 1) {
            char* problem = railsketch_store_copy_error();
            sync.Finished(false, problem, NowSeconds());
            std::free(problem);
        }
    }
    sync.Tick(NowSeconds());
}

std::string BrowserStorage::Describe() {
    const Attached* attached = Current().get();
    if (!attached) return "detached";
    const StoreSync& sync = attached->sync;
    // A running copy hides a waiting save: "copying" is reported even when pending() is true as
    // well.
    const char* state = sync.copying() ? "copying" : sync.pending() ? "waiting" : "idle";
    return std::string(state) + " failures=" + std::to_string(sync.failuresInARow());
}

}  // namespace eng

#endif
