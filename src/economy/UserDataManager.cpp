/*
 * Shares one UserData reference through a single instance, which OnDestroy clears only if it is
 * this object, so a destroyed duplicate leaves it alone.
 */
#include "src/economy/UserDataManager.h"

eng::Ref<UserDataManager> UserDataManager::_Instance;

void UserDataManager::Awake() { eng::ClaimPersistentInstance(this, _Instance); }

void UserDataManager::OnDestroy() {
    if (_Instance == this) _Instance.Reset();
}

UserData* UserDataManager::PlayerUserData() const {
    UserData* userData = _UserData.Get();
    if (!userData) eng::Log::Error("インスタンスが生成されていません。");
    return userData;
}
