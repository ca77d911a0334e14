#pragma once

#include "tools/sfx/lib/Synth.h"

// One function per sound effect; each fills a buffer of the given length. Edge fades
// and normalisation are applied afterwards by SoundBank.
namespace assetgen::recipes {

Buffer Puyon1(double seconds);
Buffer Cancel2(double seconds);
Buffer Decision24(double seconds);
Buffer BubbleBurst1(double seconds);
Buffer Kira1(double seconds);
Buffer Decision26(double seconds);
Buffer Cursor7(double seconds);
Buffer Decision22(double seconds);
Buffer Hero1(double seconds);

Buffer Strike1(double seconds);
Buffer Stupid6(double seconds);

Buffer TrainHornC1(double seconds);
Buffer LocomotiveWhistle2(double seconds);
Buffer TrainLoop01(double seconds);
Buffer TrainLoop02(double seconds);
Buffer TrainLoop03(double seconds);
Buffer TrainLoop04(double seconds);
Buffer TrainDriving2(double seconds);

}  // namespace assetgen::recipes
