#pragma once

#include <string>

// Records handed from one screen to another through StorageDataSystem.
class StorageData {
public:
    virtual ~StorageData() = default;
};

// Coins a reward window shows.
class CoinGetStorageData : public StorageData {
public:
    int _GetCoinValue = 0;
};

// The skin a reward window shows.
class SkinGetWindowData : public StorageData {
public:
    std::string _SkinID;
};
