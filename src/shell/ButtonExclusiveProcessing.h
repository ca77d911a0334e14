#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/ui/Button.h"

// Manages the buttons under its object by their tags: switches chosen tag groups off
// and gives them back their remembered state, logging every step. Every call takes
// a list of tags, or none for every managed button; an empty list matches nothing.
class ButtonExclusiveProcessing : public eng::Component {
public:
    using Tags = std::optional<std::vector<std::string>>;

    // Restores the previous set, then manages every matching button under this
    // object (inactive ones too) and remembers their states.
    void Setup(const Tags& tags = std::nullopt);
    void Lock(const Tags& tags = std::nullopt);
    // Silent and without effect before the first Setup.
    void Recover(const Tags& tags = std::nullopt);
    // Remembers the current state of the matching buttons.
    void Reboot(const Tags& tags = std::nullopt);

    // Empty until the first Setup.
    const std::optional<std::vector<eng::Ref<eng::Button>>>& managedButtons() const { return m_cButtons; }
    const std::vector<bool>& rememberedStates() const { return m_bPrevInteratables; }

private:
    static bool Matches(const eng::Button& button, const Tags& tags);
    static std::string Joined(const std::vector<std::string>& tags);

    std::optional<std::vector<eng::Ref<eng::Button>>> m_cButtons;
    std::vector<bool> m_bPrevInteratables;
};
