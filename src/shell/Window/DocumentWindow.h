#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "src/shell/Window/OKWindowBase.h"

// A window that shows a long text to scroll through, a short note above it and an OK
// button: the game's own copy of its terms of use and privacy policy.
class DocumentWindow : public OKWindowBase {
public:
    eng::Ref<eng::Text> _TitleText;
    eng::Ref<eng::Text> _TitleShadow;
    eng::Ref<eng::Text> _NoteText;
    eng::Ref<eng::Text> _BodyText;
    eng::Ref<eng::ScrollRect> _Scroll;

    // Fills the window; the scrolled content grows to the body's height, top first.
    void SetDocument(const std::string& title, const std::string& note, const std::string& body);
};
