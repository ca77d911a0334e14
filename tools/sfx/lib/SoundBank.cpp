/*
 * Keeps the table of sound effects and turns an entry into a finished WAV. Render calls the
 * entry's own generator, then shapes the edges, sets the level and converts to 16 bits, in that
 * order.
 */
#include "tools/sfx/lib/SoundBank.h"

#include <algorithm>

#include "tools/sfx/lib/SoundRecipes.h"

namespace assetgen {

const std::vector<SoundRecipe>& SoundBank::All() {
    // Built once on the first call and never changed, so references from All and pointers from
    // Find stay valid until the program exits.
    static const std::vector<SoundRecipe> sounds = {
        {"puyon1", 0.16, false, recipes::Puyon1},
        {"cancel2", 0.28, false, recipes::Cancel2},
        {"decision24", 1.5, false, recipes::Decision24},
        {"bubble_burst1", 0.5, false, recipes::BubbleBurst1},
        {"kira1", 0.95, false, recipes::Kira1},
        {"strike1", 0.8, false, recipes::Strike1},
        {"stupid6", 0.75, false, recipes::Stupid6},
        {"decision26", 1.0, false, recipes::Decision26},
        {"cursor7", 0.05, false, recipes::Cursor7},
        {"decision22", 0.35, false, recipes::Decision22},
        {"hero1", 2.0, false, recipes::Hero1},
        {"train_horn_c1", 1.25, false, recipes::TrainHornC1},
        {"locomotive_whistle2", 1.55, false, recipes::LocomotiveWhistle2},
        {"train_loop_01", 2.0, true, recipes::TrainLoop01},
        {"train_loop_02", 2.0, true, recipes::TrainLoop02},
        {"train_loop_03", 2.0, true, recipes::TrainLoop03},
        {"train_loop_04", 2.0, true, recipes::TrainLoop04},
        {"train_driving2", 7.0, false, recipes::TrainDriving2},
    };
    return sounds;
}

const SoundRecipe* SoundBank::Find(std::string_view name) {
    const auto& all = All();
    const auto it =
        std::find_if(all.begin(), all.end(), [name](const SoundRecipe& s) { return s.name == name; });
    // Null means that no entry has exactly this name.
    return it == all.end() ? nullptr : &*it;
}

WavFile SoundBank::Render(const SoundRecipe& recipe) {
    Buffer buffer = recipe.render(recipe.seconds);
    // Loops are not faded, since silence at the ends would be heard at every repeat. The fade-out
    // is capped at a fifth of the clip: 0.05 s gets 10 ms instead of 15.
    if (!recipe.loop) FadeEdges(buffer, 0.003, std::min(0.015, 0.2 * recipe.seconds));
    // Comes after the fades, so a peak softened by them does not leave the clip below the target
    // level.
    NormalizePeak(buffer, kPeakDbfs);
    WavFile wav;
    wav.sampleRate = kSampleRate;
    wav.samples = ToPcm16(buffer);
    return wav;
}

}  // namespace assetgen
