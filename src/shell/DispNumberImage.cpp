#include "src/shell/DispNumberImage.h"

#include <algorithm>

void DispNumberImage::Awake() { Digit = static_cast<int>(DispNumObjList.size()); }

int DispNumberImage::Largest(int digits) {
    int largest = 0;
    for (int p = 0; p < std::min(digits, 9); ++p) largest = largest * 10 + 9;
    return largest;
}

void DispNumberImage::DispCountDown(int Count) {
    // A list longer than it was at creation is not shown beyond its first Digit images.
    const int digits = std::min<int>(Digit, static_cast<int>(DispNumObjList.size()));
    const int largest = Largest(digits);
    int value = Count < 1 ? 0 : std::min(Count, largest);
    int power = 1;
    for (int p = 1; p < digits; ++p) {
        power = p < 10 ? power * 10 : power;  // past nine digits every higher one stays hidden
        if (eng::Image* image = DispNumObjList[static_cast<size_t>(p)].Get())
            image->gameObject()->SetActive(p < 10 && value >= power);
    }
    for (int p = 0; p < digits; ++p) {
        const int digit = value % 10;
        value /= 10;
        eng::Image* image = DispNumObjList[static_cast<size_t>(p)].Get();
        if (image && static_cast<size_t>(digit) < SpriteArray.size())
            image->SetSprite(SpriteArray[static_cast<size_t>(digit)]);
    }
}
