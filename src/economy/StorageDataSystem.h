#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/core/Core.h"
#include "src/economy/StorageData.h"

// An in-memory hand-over box with one slot per kind of record: one screen places a
// record, another picks it up. Nothing is persisted. Persistent singleton.
class StorageDataSystem : public eng::Component {
public:
    enum class eDataType {
        OK_WINDOWDATA = 0,       // SkinGetWindowData
        COINGET_WINDOWDATA = 1,  // CoinGetStorageData
        SampleStorageData = 999,
    };
    // The value's name ("COINGET_WINDOWDATA"), or its number when it has none.
    static std::string eDataTypeName(eDataType type);

    static eng::Ref<StorageDataSystem> _Instance;
    static StorageDataSystem* Instance() { return _Instance.Get(); }

    void Awake() override;
    void OnDestroy() override;

    // Replaces whatever the slot held; the box owns the record from now on.
    void DataStorage(eDataType type, std::unique_ptr<StorageData> data);
    // The slot's record (still owned by the box), or null with a log line when it is empty.
    StorageData* DataRetrieve(eDataType type) const;

private:
    std::map<eDataType, std::unique_ptr<StorageData>> _StorageDataDic;
};
