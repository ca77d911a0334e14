/*
 * Seeds the player store so that later reads find their keys. The skin step runs first, guarded by
 * one marker for all skins; the remaining keys are then filled one by one, and a single flush ends
 * the run.
 */
#include "src/economy/SaveDataSetup.h"

#include <string>
#include <string_view>
#include <utility>

#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "src/common/ConstDefine.h"
#include "src/economy/SelectSkinData.h"

namespace {

void CreateSkinKeys() {
    const SelectSkinData* table = SelectSkinData::GetInstance(SelectSkinData::TableName);
    if (!table) return;
    const size_t skinCount = table->Rows().size();
    for (size_t id = 1; id <= skinCount; ++id) eng::PlayerPrefs::SetInt(std::to_string(id), 0);
    // The first skin comes owned and selected.
    eng::PlayerPrefs::SetInt("1", 2);
    // The marker is written last and only once a table was found, so a start without one returns
    // above and tries again next time.
    eng::PlayerPrefs::SetInt(ConstDefine::SAVENAME_SKINDATA, 1);
}

}  // namespace

void SaveDataSetup::ExistsSaveData() {
    if (!eng::PlayerPrefs::HasKey(ConstDefine::SAVENAME_SKINDATA)) CreateSkinKeys();

    const std::pair<std::string_view, int> defaults[] = {
        {ConstDefine::SAVENAME_SCRATCHITEM, 0},    {ConstDefine::SAVENAME_TOTAL_COIN, 0},
        {ConstDefine::SAVENAME_AGREE, 0},          {ConstDefine::SAVENAME_STAGE_NUM, 1},
        {ConstDefine::SAVENAME_STORE_REVIEW, 0},   {ConstDefine::SAVENAME_SELECT_SKIN_NUM, 1},
        {ConstDefine::SAVENAME_STAGE_SHOWNAME, 1},
    };
    for (const auto& [key, value] : defaults) {
        if (!eng::PlayerPrefs::HasKey(key)) eng::PlayerPrefs::SetInt(key, value);
    }
    eng::PlayerPrefs::Save();
}
