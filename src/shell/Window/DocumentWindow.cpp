/*
 * Fills the title, its shadow, the note and the body, then sizes the scroll area to the text.
 */
#include "src/shell/Window/DocumentWindow.h"

#include <algorithm>

void DocumentWindow::SetDocument(const std::string& title, const std::string& note, const std::string& body) {
    for (const auto& text : {_TitleText, _TitleShadow}) {
        if (eng::Text* t = text.Get()) t->SetText(title);
    }
    if (eng::Text* t = _NoteText.Get()) t->SetText(note);
    eng::Text* bodyText = _BodyText.Get();
    eng::ScrollRect* scroll = _Scroll.Get();
    if (!bodyText) return;
    bodyText->SetText(body);
    if (!scroll || !scroll->content()) return;
    eng::RectTransform* content = scroll->content();
    // Measured after SetText, because the height depends on the new body. The 24 units are added
    // as spare room, so a preferred height of 300 gives 324.
    const float height = std::max(bodyText->preferredHeight() + 24.0f, 10.0f);
    content->SetSizeDelta(eng::Vector2(content->sizeDelta().x, height));
    bodyText->rectTransform()->SetSizeDelta(eng::Vector2(bodyText->rectTransform()->sizeDelta().x, height));
    scroll->SetVerticalNormalizedPosition(1.0f);
}
