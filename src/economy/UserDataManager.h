#pragma once

#include "engine/core/Core.h"
#include "src/economy/UserData.h"

// Holds the scene's UserData across scene loads. Persistent singleton.
class UserDataManager : public eng::Component {
public:
    static eng::Ref<UserDataManager> _Instance;
    static UserDataManager* Instance() { return _Instance.Get(); }

    void Awake() override;
    void OnDestroy() override;

    // The held UserData, or null with an error logged when none is set.
    UserData* PlayerUserData() const;
    void PlayerUserData(UserData* userData) { _UserData = userData; }

private:
    eng::Ref<UserData> _UserData;
};
