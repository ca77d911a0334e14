/*
 * Builds two impact sounds by layering decaying sine voices and filtered noise bursts in one
 * buffer, then darkening the whole mix with a low-pass. Noise seeds are fixed, so each call with
 * the same length gives the same samples. Layers may add up beyond 1, because the level is
 * normalised after rendering.
 */
#include <cmath>

#include "tools/sfx/lib/Biquad.h"
#include "tools/sfx/lib/Noise.h"
#include "tools/sfx/lib/SoundRecipes.h"

namespace assetgen::recipes {

namespace {

// Two filters in series double the slope to 24 dB per octave and halve the level at `hz`. Each
// needs its own state, hence two objects.
void LowPassInPlace(Buffer& b, double hz) {
    Biquad a = Biquad::LowPass(hz, 0.707);
    Biquad c = Biquad::LowPass(hz, 0.707);
    for (double& s : b) s = c.Process(a.Process(s));
}

}  // namespace

Buffer Strike1(double seconds) {
    Buffer b = MakeBuffer(seconds);
    struct Mode {
        double hz, gain, decay;
    };
    // Inharmonic modes of a struck steel bar; the close pair at the bottom beats.
    const Mode modes[] = {{523, 1.0, 0.30},  {530, 0.5, 0.28},   {1247, 0.55, 0.20}, {1871, 0.4, 0.14},
                          {2680, 0.28, 0.1}, {3510, 0.16, 0.07}, {4330, 0.1, 0.05}};
    // The lowest two modes, 523 and 530 Hz, beat seven times a second. Higher modes are softer and
    // die away sooner.
    for (const Mode& m : modes) {
        AddVoice(
            b, {0.0, seconds, [m](double) { return m.hz; }, [](double phase, double) { return Sine(phase); },
                [m](double t) { return m.gain * AttackDecay(t, 0.001, m.decay); }});
    }
    // A low thump that glides from 150 Hz down towards 90 Hz.
    AddVoice(b, {0.0, 0.3, [](double t) { return 150.0 * (0.6 + 0.4 * std::exp(-t / 0.03)); },
                 [](double phase, double) { return Sine(phase); },
                 [](double t) { return 0.6 * AttackDecay(t, 0.002, 0.05); }});
    Noise noise(0x737472);
    Biquad band = Biquad::BandPass(3000.0, 0.9);
    for (size_t i = 0; i < b.size(); ++i)
        b[i] += 1.6 * AttackDecay(TimeOf(i), 0.0005, 0.012) * band.Process(noise.Next());
    LowPassInPlace(b, 7000.0);
    return b;
}

Buffer Stupid6(double seconds) {
    Buffer b = MakeBuffer(seconds);
    // The pitch drops from 120 Hz towards 45 Hz.
    AddVoice(b, {0.0, seconds, [](double t) { return 45.0 + 75.0 * std::exp(-t / 0.06); },
                 [](double phase, double) { return Sine(phase); },
                 [](double t) { return 0.7 * AttackDecay(t, 0.003, 0.13); }});
    Noise noise(0x6372756e);
    Biquad body = Biquad::LowPass(1800.0, 0.7);
    for (size_t i = 0; i < b.size(); ++i)
        b[i] += 1.8 * AttackDecay(TimeOf(i), 0.002, 0.09) * body.Process(noise.Next());
    // Debris: short noise grains, dense at the impact and thinning out.
    for (int g = 0; g < 18; ++g) {
        // The power crowds grains towards the impact: a draw of 0.5 lands at about 0.09 s, not
        // 0.16 s. Grains share one generator with the burst above, so adding or reordering draws
        // changes everything after them.
        const double at = 0.32 * std::pow(noise.Uniform(0.0, 1.0), 1.8);
        const double length = noise.Uniform(0.01, 0.04);
        const double gain = 2.6 * std::exp(-at / 0.15) * noise.Uniform(0.5, 1.0);
        Biquad band = Biquad::BandPass(noise.Uniform(500.0, 2200.0), 1.2);
        // Four lengths are about twelve decay times, so the grain has faded to almost nothing
        // where its buffer ends. The latest one ends by 0.32 + 0.16 = 0.48 s.
        Buffer grain = MakeBuffer(length * 4.0);
        for (size_t i = 0; i < grain.size(); ++i)
            grain[i] = AttackDecay(TimeOf(i), 0.001, length / 3.0) * band.Process(noise.Next());
        AddAt(b, grain, IndexOf(at), gain);
    }
    LowPassInPlace(b, 5000.0);
    return b;
}

}  // namespace assetgen::recipes
