#pragma once

#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/core/Core.h"

class ButtonManager;

// The title's content animation: the intro plays once per application run, the
// outro at every game start.
class GameContentsAnimManager : public eng::Component {
public:
    static constexpr std::string_view TitleAlphaZero = "TitleAlphaZero";
    static constexpr std::string_view TitleIn = "TitleIn";
    static constexpr std::string_view TitleOut = "TitleOut";
    static constexpr std::string_view TitleAlphaOne = "TitleAlphaOne";

    // Set once the first intro of this run has started.
    static bool ApplicationStartFlg;

    eng::Ref<eng::Animator> GameContentsAnimator;
    eng::Ref<ButtonManager> _ButtonManager;

    void Start() override;

    eng::Routine TitleInAnimPlay();
    eng::Routine TitleOutAnimPlay();
    void AnimPlay(std::string_view animName);
};
