#pragma once

#include <memory>
#include <vector>

#include "engine/core/Core.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"

// A number shown with one image per digit, without leading zeros: up to 999 with
// three images, up to 99999 with five.
class DispNumberImage : public eng::Component {
public:
    // Ones digit first.
    std::vector<eng::Ref<eng::Image>> DispNumObjList;
    // The sprites of the digits 0 to 9.
    std::vector<std::shared_ptr<eng::Sprite>> SpriteArray;
    int Digit = 0;

    void Awake() override;
    // Below 1 shows 0; a number longer than the images shows as all nines (999 with
    // three images).
    void DispCountDown(int Count);
    // The largest number `digits` images show (at most nine digits are counted).
    static int Largest(int digits);
};
