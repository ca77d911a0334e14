/*
 * Sets the label's text before switching the root on, and reports text only while that root is
 * active in the hierarchy, so wording left from an earlier crash does not count as shown.
 */
#include "src/presentation/CrashCaption.h"

#include "engine/ui/Text.h"

void CrashCaption::Show(const std::string& text) {
    if (eng::Text* label = _CaptionText.Get()) label->SetText(text);
    if (eng::GameObject* root = _CaptionRoot.Get()) root->SetActive(true);
}

void CrashCaption::Hide() {
    if (eng::GameObject* root = _CaptionRoot.Get()) root->SetActive(false);
}

bool CrashCaption::IsShown() const {
    const eng::GameObject* root = _CaptionRoot.Get();
    return root && root->activeInHierarchy();
}

std::string CrashCaption::ShownText() const {
    const eng::Text* label = _CaptionText.Get();
    return IsShown() && label ? label->text() : std::string();
}
