#pragma once

#include "engine/core/Core.h"

// A note on the first run of the game that holding a finger down (or the x1/x5 button)
// runs the trains five times as fast. It shows once ever (kept as "FAST_FORWARD_NOTE_SEEN"),
// for ShowSeconds of real time or until the game runs fast.
class FastForwardNote : public eng::Component {
public:
    static constexpr const char* SeenKey = "FAST_FORWARD_NOTE_SEEN";
    static constexpr double ShowSeconds = 5.0;

    eng::Ref<eng::GameObject> _NoteObj;

    // The trains have set off: the note comes up unless it was ever shown before.
    void ShowOnce();
    void Hide();
    bool IsShown() const;

    void Update() override;

private:
    double shownAt_ = 0.0;
};
