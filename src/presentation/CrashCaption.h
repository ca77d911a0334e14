#pragma once

#include <string>

#include "engine/core/Core.h"

namespace eng {
class Text;
}

// The line that tells the player what went wrong after a crash ("Train 2 ran into
// train 1"), on a dark band over the board. Hidden until the crash sequence shows it.
class CrashCaption : public eng::Component {
public:
    eng::Ref<eng::GameObject> _CaptionRoot;
    eng::Ref<eng::Text> _CaptionText;

    void Show(const std::string& text);
    void Hide();
    bool IsShown() const;
    // The text on show; empty while hidden.
    std::string ShownText() const;
};
