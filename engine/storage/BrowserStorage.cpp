#include "engine/storage/BrowserStorage.h"

#ifdef __EMSCRIPTEN__

#include <emscripten.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "engine/storage/KeyValueStore.h"
#include "engine/storage/StoreSync.h"

// The copy runs in JavaScript; its outcome waits in Module.storeCopy until the next Tick.
// A late answer of a copy that timed out lands on its own record, not on the next one.
EM_JS(void, railsketch_store_copy_begin, (), {
    const copy = {done : false, error : ""};
    Module.storeCopy = copy;
    try {
        FS.syncfs(false, function(err) {
            copy.done = true;
            if (!err) return;
            copy.error = String(err.name && err.message ? err.name + ": " + err.message
                                                        : (err.message || err.code || err.errno || err));
        });
    } catch (e) {
        copy.done = true;
        copy.error = String((e && e.name && e.message) ? e.name + ": " + e.message : e);
    }
});

// A copy of its own, answered by nobody: for a page about to be hidden or closed, where
// the next frame may never come.
EM_JS(void, railsketch_store_copy_now, (), {
    try {
        FS.syncfs(false, function(err) {
            if (err) console.error("railsketch: the copy on leaving the page failed: " + err);
        });
    } catch (e) {
        console.error("railsketch: the copy of the saved data on leaving the page failed: " + e);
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
    // A copy of the small store takes well under a second; five without an answer mean
    // the browser swallowed it (a full quota does).
    StoreSync sync{[] { railsketch_store_copy_begin(); }, 1.0, 30.0, 5.0};
    std::function<void(int, const std::string&)> failed;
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
            if (attached->failed) attached->failed(sync.failuresInARow(), problem);
            std::free(problem);
        }
    }
    const int failuresBefore = sync.failuresInARow();
    sync.Tick(NowSeconds());
    if (sync.failuresInARow() > failuresBefore && attached->failed)
        attached->failed(sync.failuresInARow(), "no answer from IndexedDB");
}

void BrowserStorage::SetCopyFailedListener(std::function<void(int, const std::string&)> listener) {
    if (Current()) Current()->failed = std::move(listener);
}

void BrowserStorage::FlushNow() {
    Attached* attached = Current().get();
    if (!attached) return;
    // A save starts its copy at once unless a copy runs or waits for a retry; then the
    // copy it asked for would wait for frames, so one more starts now.
    const bool queued = attached->sync.copying() || attached->sync.pending();
    if (attached->store->Save() && queued) railsketch_store_copy_now();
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
