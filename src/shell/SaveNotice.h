#pragma once

#include <optional>
#include <string>

#include "engine/core/Core.h"

namespace eng {
class KeyValueStore;
}

// The window that tells the player progress cannot be saved right now, and why. The
// owner of the store raises it (the desktop app for its file, the browser page for
// IndexedDB); it shows once a run, over whatever screen is up. Persistent singleton on
// the root that lives in every scene.
class SaveNotice : public eng::Component {
public:
    enum class eReason {
        StorageFull,  // no space left for the save
        ReadOnly,     // the save folder or file takes no writes
        InUse,        // another copy of the game holds the save
        Blocked,      // the browser keeps no data for the page (private window, blocked storage)
        WriteFailed,  // any other failure
    };

    // Shows the notice for `reason` once a run, as soon as windows can open; any later
    // call does nothing. Safe at any time, also before the game has started.
    static void Raise(eReason reason);
    // Raises the notice now when `store` cannot be written, and whenever a save of it
    // fails (it takes the store's one save-failed listener).
    static void Watch(eng::KeyValueStore& store);
    // The plain words the window shows for a reason.
    static std::string Message(eReason reason);

    static eng::Ref<SaveNotice> _Instance;
    static SaveNotice* Instance() { return _Instance.Get(); }

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    // The notice went up this run.
    bool Shown() const { return m_bShown; }

private:
    std::optional<eReason> m_eWaiting;
    bool m_bShown = false;
};
