#pragma once

namespace eng {
class GameObject;
}

class ResultManager;
class TitleSceneFlowManager;

// The results screen's place in the title scene: an inactive root carrying the
// ResultManager, listed in the switchboard as the RESULT screen. The screen's looks
// and its sequence plug in through the switchboard's result hook.
class ResultScreenBuilder {
public:
    struct Objects {
        eng::GameObject* screen = nullptr;
        ResultManager* result = nullptr;
    };

    // Builds it in the active scene and hands it to `flow` when there is one.
    static Objects Build(TitleSceneFlowManager* flow);
};
