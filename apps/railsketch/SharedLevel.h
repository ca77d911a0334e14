#pragma once

#include <memory>
#include <string>

#include "engine/storage/KeyValueStore.h"

class ScratchAssets;

namespace railsketch {

// A stage opened from a share code at start-up (--level CODE, or the page's #CODE),
// checked before the game boots and then played from a scratch asset folder that holds
// it as Stage01 with a table of that one row. The game runs on a copy of the player's
// store, so nothing of the play is kept; the player's own store keeps the code in its
// list of played codes.
class SharedLevel {
public:
    // None when the code is refused: the reason then waits for the game's window, and
    // nothing is stored.
    static std::unique_ptr<SharedLevel> Open(const std::string& code, eng::KeyValueStore& store);
    ~SharedLevel();
    SharedLevel(const SharedLevel&) = delete;
    SharedLevel& operator=(const SharedLevel&) = delete;

    // The store the game plays on.
    eng::KeyValueStore& store() { return play_; }

private:
    SharedLevel();
    std::unique_ptr<ScratchAssets> assets_;
    eng::KeyValueStore play_;
};

}  // namespace railsketch
