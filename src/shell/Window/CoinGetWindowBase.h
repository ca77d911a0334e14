#pragma once

#include "engine/ui/Text.h"
#include "src/shell/Window/OKWindowBase.h"

// The reward window of a coin payment; shows "+ <coins>" from the hand-over box.
class CoinGetWindowBase : public OKWindowBase {
public:
    eng::Ref<eng::Text> _GetCoinText;

    void WindowSetting() override;
};
