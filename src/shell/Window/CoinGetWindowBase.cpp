/*
 * Fetches the coin record from the storage box and writes its amount, 50 becoming "+ 50"; without
 * a box or a matching record the text is left untouched.
 */
#include "src/shell/Window/CoinGetWindowBase.h"

#include <string>

#include "src/economy/StorageDataSystem.h"

void CoinGetWindowBase::WindowSetting() {
    StorageDataSystem* box = StorageDataSystem::Instance();
    if (!box) return;
    auto* data = dynamic_cast<CoinGetStorageData*>(
        box->DataRetrieve(StorageDataSystem::eDataType::COINGET_WINDOWDATA));
    if (!data) return;
    if (eng::Text* text = _GetCoinText.Get()) text->SetText("+ " + std::to_string(data->_GetCoinValue));
    OKWindowBase::WindowSetting();
}
