#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tools/sfx/lib/Synth.h"
#include "tools/sfx/lib/WavFile.h"

namespace assetgen {

struct SoundRecipe {
    std::string name;  // clip name under Audio/SE, without ".wav"
    double seconds;
    bool loop;  // played looped: its ends must meet without a click
    Buffer (*render)(double seconds);
};

// Every sound effect the game plays, in the order of the game's sound effect list.
class SoundBank {
public:
    static constexpr double kPeakDbfs = -3.0;

    static const std::vector<SoundRecipe>& All();
    static const SoundRecipe* Find(std::string_view name);
    // The finished clip: rendered, one-shots faded at both ends, peak-normalised, 16-bit.
    static WavFile Render(const SoundRecipe& recipe);
};

}  // namespace assetgen
