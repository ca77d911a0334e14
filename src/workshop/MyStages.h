#pragma once

#include <optional>
#include <string>
#include <vector>

#include "src/stagekit/ShareCode.h"

namespace eng {
class KeyValueStore;
}

// The player's workshop stages in the store: at most 100, each with a name and whether it
// is proven, kept as "WORKSHOP_STAGE_COUNT" and, for n from 1, "WORKSHOP_NAME_<n>",
// "WORKSHOP_STAGE_<n>" (the stage as a share code; an unproven one without lines) and
// "WORKSHOP_PROVEN_<n>". Every change is flushed.
class MyStages {
public:
    static constexpr int MaxStages = 100;
    static constexpr size_t MaxNameChars = 24;

    struct Entry {
        std::string name;
        bool proven = false;
        ShareCode::Stage stage;
    };

    explicit MyStages(eng::KeyValueStore& store) : store_(store) {}

    // The stages kept, in the order saved; a stored stage that does not read is left out.
    std::vector<Entry> List() const;
    // Saves under `name` (replacing a stage of that name); false with the reason when the
    // name is empty or too long, the stage cannot be written or 100 are kept already.
    bool Save(const std::string& name, const ShareCode::Stage& stage, bool proven, std::string& error);
    bool Remove(const std::string& name);

private:
    eng::KeyValueStore& store_;
};
