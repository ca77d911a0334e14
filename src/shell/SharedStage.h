#pragma once

#include <string>
#include <vector>

#include "engine/core/Core.h"

namespace eng {
class KeyValueStore;
}

// What the game keeps of the stages opened from share codes: the codes played (as
// "PLAYED_CODE_COUNT" and "PLAYED_CODE_<n>", newest last), whether the stage on the board
// is one of them, and the window that says why a code could not be opened. Persistent
// singleton on the root that lives in every scene.
class SharedStage : public eng::Component {
public:
    static constexpr int MaxPlayedCodes = 100;

    // Adds `code` to the played list of `store` (once; the oldest goes past the limit)
    // and flushes the store.
    static void RememberPlayed(eng::KeyValueStore& store, const std::string& code);
    // The codes played, oldest first.
    static std::vector<std::string> PlayedCodes(const eng::KeyValueStore& store);

    // True while the board is a shared stage: the first stages' own tutorials stay away.
    static bool Playing() { return playing_; }
    static void SetPlaying(bool playing) { playing_ = playing; }

    // Says in the window, once the windows can open, that a code was refused and why.
    static void Refuse(const std::string& reason);
    // The window's words for a refusal: a heading and the reason, in lines of at most 27
    // characters.
    static std::string RefusalText(const std::string& reason);

    static eng::Ref<SharedStage> _Instance;
    static SharedStage* Instance() { return _Instance.Get(); }

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    // The text of the refusal shown this run; empty when none was.
    const std::string& Shown() const { return m_sShown; }

private:
    std::string m_sWaiting;
    std::string m_sShown;
    static inline bool playing_ = false;
};
