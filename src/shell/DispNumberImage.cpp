#include "src/shell/DispNumberImage.h"

#include <algorithm>

void DispNumberImage::Awake() { Digit = static_cast<int>(DispNumObjList.size()); }

void DispNumberImage::DispCountDown(int Count) {
    int value = Count < 1 ? 0 : (Count > 999 ? 999 : Count);
    // A list longer than it was at creation is not shown beyond its first Digit images.
    const int digits = std::min<int>(Digit, static_cast<int>(DispNumObjList.size()));
    int power = 1;
    for (int p = 1; p < digits; ++p) {
        power = std::min(power * 10, 10000);  // beyond 999 every higher digit hides
        if (eng::Image* image = DispNumObjList[static_cast<size_t>(p)].Get())
            image->gameObject()->SetActive(value >= power);
    }
    for (int p = 0; p < digits; ++p) {
        const int digit = value % 10;
        value /= 10;
        eng::Image* image = DispNumObjList[static_cast<size_t>(p)].Get();
        if (image && static_cast<size_t>(digit) < SpriteArray.size())
            image->SetSprite(SpriteArray[static_cast<size_t>(digit)]);
    }
}
