/*
 * Locks a group of child buttons and later gives each one back the state it had. Setup collects
 * the buttons and records their states, Lock switches them off, Recover puts the recorded states
 * back and Reboot records the current ones instead. Before the first Setup there is no list and
 * the other three change nothing.
 */
#include "src/shell/ButtonExclusiveProcessing.h"

namespace {

constexpr const char* kLogPrefix = "ButtonExclusiveProcessing:";

}  // namespace

// No tag list matches every button; an empty list matches none.
bool ButtonExclusiveProcessing::Matches(const eng::Button& button, const Tags& tags) {
    if (!tags) return true;
    for (const std::string& tag : *tags) {
        if (button.gameObject()->CompareTag(tag)) return true;
    }
    return false;
}

std::string ButtonExclusiveProcessing::Joined(const std::vector<std::string>& tags) {
    std::string out;
    for (size_t i = 0; i < tags.size(); ++i) {
        if (i > 0) out += ", ";
        out += tags[i];
    }
    return out;
}

void ButtonExclusiveProcessing::Setup(const Tags& tags) {
    // Restores the old group first; otherwise buttons still locked would be recorded below as
    // normally off.
    Recover(std::nullopt);
    const std::vector<eng::Button*> found = gameObject()->GetComponentsInChildren<eng::Button>(true);
    eng::Log::Info(tags ? std::string(kLogPrefix) + "Setup(" + Joined(*tags) + ")"
                        : std::string(kLogPrefix) + "Setup");
    m_bPrevInteratables.clear();
    if (!m_cButtons) m_cButtons.emplace();
    m_cButtons->clear();
    for (eng::Button* button : found) {
        if (Matches(*button, tags)) m_cButtons->push_back(button);
    }
    for (const eng::Ref<eng::Button>& button : *m_cButtons)
        m_bPrevInteratables.push_back(button->interactable());
}

// The recorded states stay untouched, so locking twice still needs only one Recover.
void ButtonExclusiveProcessing::Lock(const Tags& tags) {
    eng::Log::Info(std::string(kLogPrefix) + "Lock(" + (tags ? Joined(*tags) : std::string("All")) + ")");
    if (!m_cButtons) return;
    for (const eng::Ref<eng::Button>& button : *m_cButtons) {
        if (button && Matches(*button, tags)) button->SetInteractable(false);
    }
}

void ButtonExclusiveProcessing::Recover(const Tags& tags) {
    if (!m_cButtons) return;
    eng::Log::Info(std::string(kLogPrefix) + "Recover(" + (tags ? Joined(*tags) : std::string("All")) + ")");
    // Both lists share an index. A destroyed button keeps its slot and is skipped, so the rest
    // stay aligned. A button recorded as off stays off.
    for (size_t i = 0; i < m_cButtons->size() && i < m_bPrevInteratables.size(); ++i) {
        const eng::Ref<eng::Button>& button = (*m_cButtons)[i];
        if (button && Matches(*button, tags)) button->SetInteractable(m_bPrevInteratables[i]);
    }
}

// A button that is locked at this moment is recorded as off, and a later Recover leaves it off.
void ButtonExclusiveProcessing::Reboot(const Tags& tags) {
    eng::Log::Info(std::string(kLogPrefix) + "Reboot(" + (tags ? Joined(*tags) : std::string("All")) + ")");
    if (!m_cButtons) return;
    for (size_t i = 0; i < m_cButtons->size() && i < m_bPrevInteratables.size(); ++i) {
        const eng::Ref<eng::Button>& button = (*m_cButtons)[i];
        if (button && Matches(*button, tags)) m_bPrevInteratables[i] = button->interactable();
    }
}
