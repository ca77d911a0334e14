/*
 * Carries a save problem from the store to one window the player sees. Watch translates the
 * store's trouble into a reason and Raise files it, in the component when it exists and otherwise
 * in a static slot that Awake empties. Update holds the reason until the window system is ready,
 * then shows its message. The first reason filed wins, and m_bShown stops any further notice.
 */
#include "src/shell/SaveNotice.h"

#include "engine/core/PersistentSingleton.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Text.h"
#include "src/shell/Window/WindowSystem.h"

namespace {

// A notice raised before the game's objects exist waits here for the first one.
std::optional<SaveNotice::eReason>& Early() {
    static std::optional<SaveNotice::eReason> early;
    return early;
}

std::optional<SaveNotice::eReason> ReasonOf(eng::StoreTrouble trouble) {
    switch (trouble) {
        case eng::StoreTrouble::None:
            return std::nullopt;
        case eng::StoreTrouble::ReadOnly:
            return SaveNotice::eReason::ReadOnly;
        case eng::StoreTrouble::Full:
            return SaveNotice::eReason::StorageFull;
        case eng::StoreTrouble::Busy:
            return SaveNotice::eReason::InUse;
        case eng::StoreTrouble::Failed:
            return SaveNotice::eReason::WriteFailed;
    }
    // Reached only by a value outside the enumerators, which is reported as a general write
    // failure.
    return SaveNotice::eReason::WriteFailed;
}

}  // namespace

eng::Ref<SaveNotice> SaveNotice::_Instance;

void SaveNotice::Raise(eReason reason) {
    SaveNotice* notice = Instance();
    if (!notice) {
        // Only the first early reason is kept: Full followed by Busy before Awake leaves
        // StorageFull waiting.
        if (!Early()) Early() = reason;
        return;
    }
    if (notice->m_bShown || notice->m_eWaiting) return;
    notice->m_eWaiting = reason;
}

void SaveNotice::Watch(eng::KeyValueStore& store) {
    // Trouble that arose before the listener is attached is picked up here. ReasonOf gives no
    // value for None, so a healthy store raises nothing.
    if (auto reason = ReasonOf(store.Trouble())) Raise(*reason);
    store.SetSaveFailedListener([](eng::StoreTrouble trouble) {
        if (auto reason = ReasonOf(trouble)) Raise(*reason);
    });
}

// Lines of at most 27 characters: the window's message is that wide.
std::string SaveNotice::Message(eReason reason) {
    switch (reason) {
        case eReason::StorageFull:
            return "There is no space left, so\nprogress can't be saved\nright now. Free up some\nspace to keep it.";
        case eReason::ReadOnly:
            return "The save folder can't be\nwritten to, so progress\ncan't be saved right now.\nYou can keep playing.";
        case eReason::InUse:
            return "Another copy of the game\nis using the save, so\nprogress can't be saved\nright now.";
        case eReason::Blocked:
            return "This browser keeps no data\nfor the game (a private\nwindow or blocked storage),\nso progress can't be saved.";
        // Leaves the switch for the general text below, which also serves a value outside the
        // enumerators.
        case eReason::WriteFailed:
            break;
    }
    return "The save file can't be\nwritten, so progress can't\nbe saved right now.";
}

void SaveNotice::Awake() {
    // A duplicate returns before touching the early slot, so only the registered instance takes
    // the waiting reason over.
    if (!eng::ClaimPersistentInstance(this, _Instance)) return;
    m_eWaiting = Early();
    Early().reset();
}

void SaveNotice::OnDestroy() {
    if (_Instance == this) _Instance.Reset();
}

void SaveNotice::Update() {
    if (!m_eWaiting || m_bShown) return;
    Window::WindowSystem* windows = Window::WindowSystem::Instance();
    // Before its first frame a window would come a frame late, out of our reach.
    if (!windows || !windows->InitEnd()) return;
    // Set before the window is requested, so a refused ShowMessage is not repeated every frame.
    m_bShown = true;
    const eReason reason = *m_eWaiting;
    m_eWaiting.reset();
    if (!windows->ShowMessage(Window::WindowSystem::eWindowListId::Popup_SaveNotice, Message(reason))) return;
    eng::Log::Warning("SaveNotice: told the player progress cannot be saved right now");
}
