#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Prefab.h"

// The skin shop screen. The main game asks it for the train models of the selected
// skin ("SELECT_SKIN_NUM", skin 1 while the key is missing): the lead model of that
// number and the cargo model that the skin table's row names.
class SkinSelectManager : public eng::Component {
public:
    // "Prefabs/MainGame/Models/Kisya/train_kisya_" + the skin in three digits; none
    // (logged) when that model does not exist.
    std::optional<eng::Prefab> SetTrainObject() const;
    // "Prefabs/MainGame/Models/Kamotu/kamotu_" + the RearNum of the skin's table row;
    // none when the table is missing or has no row for the skin.
    std::optional<eng::Prefab> SetRearObject() const;
};
