/*
 * Keeps at most one owned record per data type in a map, so a hand-over works by storing under a
 * type and reading back under the same type; reading leaves the record in place.
 */
#include "src/economy/StorageDataSystem.h"

eng::Ref<StorageDataSystem> StorageDataSystem::_Instance;

std::string StorageDataSystem::eDataTypeName(eDataType type) {
    switch (type) {
        case eDataType::OK_WINDOWDATA:
            return "OK_WINDOWDATA";
        case eDataType::COINGET_WINDOWDATA:
            return "COINGET_WINDOWDATA";
        case eDataType::SampleStorageData:
            return "SampleStorageData";
    }
    return std::to_string(static_cast<int>(type));
}

void StorageDataSystem::Awake() { eng::ClaimPersistentInstance(this, _Instance); }

void StorageDataSystem::OnDestroy() {
    if (_Instance == this) _Instance.Reset();
}

void StorageDataSystem::DataStorage(eDataType type, std::unique_ptr<StorageData> data) {
    // emplace keeps an existing entry, so the old record must go first; pointers handed out for it
    // dangle from here.
    _StorageDataDic.erase(type);
    _StorageDataDic.emplace(type, std::move(data));
}

StorageData* StorageDataSystem::DataRetrieve(eDataType type) const {
    auto it = _StorageDataDic.find(type);
    if (it == _StorageDataDic.end() || !it->second) {
        eng::Log::Info(eDataTypeName(type) + "の保管されているデータはありません。nullを返します");
        return nullptr;
    }
    return it->second.get();
}
