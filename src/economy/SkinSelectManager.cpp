#include "src/economy/SkinSelectManager.h"

#include <cstdio>
#include <string>

#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "src/common/ConstDefine.h"
#include "src/economy/SelectSkinData.h"

namespace {

int SelectedSkin() { return eng::PlayerPrefs::GetInt(ConstDefine::SAVENAME_SELECT_SKIN_NUM, 1); }

std::string ThreeDigits(int number) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%03d", number);
    return digits;
}

}  // namespace

std::optional<eng::Prefab> SkinSelectManager::SetTrainObject() const {
    const std::string path = std::string(ConstDefine::SKIN_TRAIN3D_FILENAME) + ThreeDigits(SelectedSkin());
    eng::Log::Info("SetTrainObject : " + path);
    return eng::Resources::LoadPrefab(path);
}

std::optional<eng::Prefab> SkinSelectManager::SetRearObject() const {
    const SelectSkinData* table = SelectSkinData::GetInstance(SelectSkinData::TableName);
    if (!table) return std::nullopt;
    const auto& rows = table->Rows();
    eng::Log::Info("SelectSkinData : " + std::to_string(rows.size()));
    const int selected = SelectedSkin();
    if (selected < 1 || static_cast<size_t>(selected) > rows.size()) {
        eng::Log::Warning("SetRearObject : no skin row for " + std::to_string(selected));
        return std::nullopt;
    }
    const std::string path = std::string(ConstDefine::SKIN_REAR3D_FILENAME) +
                             ThreeDigits(rows[static_cast<size_t>(selected - 1)].RearNum);
    eng::Log::Info("SetRearObject : " + path);
    return eng::Resources::LoadPrefab(path);
}
