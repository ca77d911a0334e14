#pragma once

#include <memory>
#include <vector>

#include "engine/core/Core.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"

// A number from 0 to 999 shown with one image per digit, without leading zeros.
class DispNumberImage : public eng::Component {
public:
    // Ones digit first.
    std::vector<eng::Ref<eng::Image>> DispNumObjList;
    // The sprites of the digits 0 to 9.
    std::vector<std::shared_ptr<eng::Sprite>> SpriteArray;
    int Digit = 0;

    void Awake() override;
    // Below 1 shows 0, above 999 shows 999.
    void DispCountDown(int Count);
};
