/*
 * Synthesises train sounds into sample buffers: horn and whistle chords, rolling loops and an
 * accelerating departure. A recipe starts from a buffer of the requested length, mixes voices or
 * short grains into it, then adds filtered noise. The loops differ only in the numbers they hand
 * to RunningLoop, which shares WheelClick with the departure. Noise and filter objects carry state
 * from sample to sample, so the order of draws and filter calls is part of the sound.
 */
#include <cmath>
#include <numbers>

#include "tools/sfx/lib/Biquad.h"
#include "tools/sfx/lib/Noise.h"
#include "tools/sfx/lib/SoundRecipes.h"

namespace assetgen::recipes {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// One wheel crossing a rail joint: a filtered tick, a low knock and a faint ring.
Buffer WheelClick(Noise& noise, double clickHz, double knockHz) {
    Buffer grain = MakeBuffer(0.16);
    Biquad band = Biquad::BandPass(clickHz, 2.5);
    double phase = 0.0;
    for (size_t i = 0; i < grain.size(); ++i) {
        const double t = TimeOf(i);
        // The knock starts 30% sharp and settles with a 10 ms time constant: for knockHz 95 it
        // begins at 123.5 Hz and is near 105.5 Hz after 10 ms.
        const double knockFreq = knockHz * (1.0 + 0.3 * std::exp(-t / 0.01));
        grain[i] = 2.2 * AttackDecay(t, 0.0015, 0.018) * band.Process(noise.Next()) +
                   0.8 * AttackDecay(t, 0.002, 0.035) * std::sin(kTwoPi * phase) +
                   0.12 * AttackDecay(t, 0.001, 0.03) *
                       (std::sin(kTwoPi * clickHz * 0.61 * t) + std::sin(kTwoPi * clickHz * 1.37 * t));
        // Phase is summed in cycles because the frequency moves; multiplying the current frequency
        // by t would bend the pitch wrongly. The ring partials have fixed frequencies and can use
        // t directly.
        phase += knockFreq / kSampleRate;
    }
    return grain;
}

// Filled by position in the TrainLoop functions, so reordering the double fields would still
// compile but swap their meanings.
struct LoopStyle {
    uint64_t seed;
    double clickHz;
    double knockHz;
    double firstClick;  // seconds after the loop start
    double axleGap;     // between the two axles of a bogie
    double bogieGap;    // between the two bogies over one joint
    double rumbleHz;
};

// Two rail joints per loop. Everything is rendered around a circle of the loop's
// length, and the rumble swells between joints and is lowest at the loop point, so
// the clip repeats without a seam and starts and stops near silence.
Buffer RunningLoop(double seconds, const LoopStyle& style) {
    Buffer b = MakeBuffer(seconds);
    Noise noise(style.seed);
    const double joint = seconds / 2.0;
    for (int j = 0; j < 2; ++j) {
        const double base = style.firstClick + j * joint;
        // With firstClick 0.03, axleGap 0.11 and bogieGap 0.40, the first joint clicks at 0.03,
        // 0.14, 0.43 and 0.54 s.
        const double times[] = {base, base + style.axleGap, base + style.bogieGap,
                                base + style.bogieGap + style.axleGap};
        for (int k = 0; k < 4; ++k) {
            // The second axle of a pair hits harder. The random factor is drawn in its own
            // statement so that it surely comes before the grain's noise; the order of arguments
            // within one call is not fixed.
            const double gain = (k % 2 == 0 ? 0.75 : 1.0) * noise.Uniform(0.9, 1.05);
            AddAt(b, WheelClick(noise, style.clickHz, style.knockHz), IndexOf(times[k]), gain, true);
        }
    }
    Biquad low1 = Biquad::LowPass(style.rumbleHz, 0.7);
    Biquad low2 = Biquad::LowPass(style.rumbleHz, 0.7);
    Biquad hiss = Biquad::BandPass(style.clickHz * 0.25, 1.0);
    // The XOR gives the rumble a different seed from the clicks, and capturing by reference lets
    // the filters keep their state between calls.
    const Buffer rumble = SeamlessNoise(b.size(), IndexOf(0.25), style.seed ^ 0x72756d, [&](double x) {
        return 3.0 * low2.Process(low1.Process(x)) + 0.15 * hiss.Process(x);
    });
    for (size_t i = 0; i < b.size(); ++i) {
        // The squared sine is zero at the start, at the middle joint and at the end: a 2 s loop
        // has rumble weight 0.08 at 0, 1 and 2 s, and 1.0 at 0.5 and 1.5 s.
        const double s = std::sin(std::numbers::pi * TimeOf(i) / joint);
        b[i] += (0.08 + 0.92 * s * s) * rumble[i];
    }
    return b;
}

void LowPassInPlace(Buffer& b, double hz) {
    // Two filters in series cut more steeply than one; they must be separate objects because each
    // remembers its own past samples.
    Biquad a = Biquad::LowPass(hz, 0.707);
    Biquad c = Biquad::LowPass(hz, 0.707);
    for (double& s : b) s = c.Process(a.Process(s));
}

}  // namespace

Buffer TrainHornC1(double seconds) {
    Buffer b = MakeBuffer(seconds);
    const double chord[] = {61, 65, 68};
    const double detuneCents[] = {-6.0, 6.0};
    // The release ends 30 ms before the buffer does. It starts at a fixed 0.9 s, so seconds has to
    // exceed 0.93.
    const double end = seconds - 0.03;
    for (double m : chord) {
        for (double cents : detuneCents) {
            // The two copies of a note lie 12 cents apart and beat slowly: around 277 Hz they
            // differ by about 1.9 Hz.
            const double hz = NoteHz(m) * std::pow(2.0, cents / 1200.0);
            AddVoice(b, {0.0, seconds, [hz](double t) { return hz * (1.0 - 0.025 * std::exp(-t / 0.05)); },
                         [](double phase, double f) { return Saw(phase, f); },
                         [end](double t) {
                             return 0.3 * AttackRelease(t, 0.04, 0.9, end) *
                                    (1.0 + 0.03 * std::sin(kTwoPi * 4.7 * t));
                         }});
        }
    }
    // Darkens the saw chord only; the breath noise is added afterwards with a filter of its own.
    LowPassInPlace(b, 2600.0);
    Noise noise(0x686f726e);
    Biquad breath = Biquad::LowPass(1200.0, 0.7);
    for (size_t i = 0; i < b.size(); ++i)
        b[i] += 0.08 * AttackRelease(TimeOf(i), 0.03, 0.9, end) * breath.Process(noise.Next());
    return b;
}

Buffer LocomotiveWhistle2(double seconds) {
    Buffer b = MakeBuffer(seconds);
    const double end = seconds - 0.03;
    const double releaseStart = seconds - 0.45;
    // The steam reaches full pressure a moment after the valve opens, and drops as it closes.
    const auto bend = [releaseStart, end](double t) {
        // Pitch rises from 93% to full with a 100 ms time constant, then sags by 4% during the
        // release. Voices and noise bands share this curve, so the breath stays in tune.
        return (0.93 + 0.07 * (1.0 - std::exp(-t / 0.1))) * (1.0 - 0.04 * SmoothStep(releaseStart, end, t));
    };
    const double chord[] = {74, 78, 81};
    for (double m : chord) {
        const double hz = NoteHz(m);
        AddVoice(b,
                 {0.0, seconds,
                  [hz, bend](double t) { return hz * bend(t) * (1.0 + 0.002 * std::sin(kTwoPi * 6.0 * t)); },
                  [](double phase, double) {
                      return Sine(phase) + 0.25 * Sine(2.0 * phase) + 0.08 * Sine(3.0 * phase);
                  },
                  [releaseStart, end](double t) { return 0.3 * AttackRelease(t, 0.08, releaseStart, end); }});
    }
    Noise noise(0x7768697374);
    Biquad bands[3] = {Biquad::BandPass(NoteHz(74), 14.0), Biquad::BandPass(NoteHz(78), 14.0),
                       Biquad::BandPass(NoteHz(81), 14.0)};
    Biquad hiss = Biquad::BandPass(2500.0, 0.6);
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = TimeOf(i);
        // Retuning once per 16 samples saves work while still following the bend. Sample 0 is
        // included, so the bands start at the bent pitch.
        if (i % 16 == 0) {
            for (int k = 0; k < 3; ++k) bands[k].SetBandPass(NoteHz(chord[k]) * bend(t), 14.0);
        }
        const double env = AttackRelease(t, 0.06, releaseStart, end);
        const double burst = 0.6 + 0.8 * std::exp(-t / 0.12);
        const double x = noise.Next();
        double breath = 0.0;
        for (Biquad& band : bands) breath += band.Process(x);
        b[i] += env * burst * (0.9 * breath + 0.12 * hiss.Process(x));
    }
    return b;
}

Buffer TrainLoop01(double seconds) {
    return RunningLoop(seconds, {0x6c6f6f7031, 2300.0, 95.0, 0.03, 0.11, 0.40, 160.0});
}
Buffer TrainLoop02(double seconds) {
    return RunningLoop(seconds, {0x6c6f6f7032, 1950.0, 85.0, 0.04, 0.12, 0.44, 140.0});
}
Buffer TrainLoop03(double seconds) {
    return RunningLoop(seconds, {0x6c6f6f7033, 2650.0, 105.0, 0.03, 0.10, 0.36, 180.0});
}
Buffer TrainLoop04(double seconds) {
    return RunningLoop(seconds, {0x6c6f6f7034, 1750.0, 78.0, 0.05, 0.13, 0.47, 130.0});
}

Buffer TrainDriving2(double seconds) {
    Buffer b = MakeBuffer(seconds);
    Noise noise(0x6472697665);
    const double rampEnd = seconds - 0.5;
    // The rate climbs from 1.4 to 6 chugs per second.
    const auto rate = [rampEnd](double t) { return 1.4 + 4.6 * SmoothStep(0.2, rampEnd, t); };
    // Chugs at an accelerating rate: the phase of the rate crosses a whole number per chug.
    double phase = 0.0;
    int chug = 0;
    for (size_t i = IndexOf(0.15); i < b.size(); ++i) {
        const double t = TimeOf(i);
        phase += rate(t) / kSampleRate;
        if (phase < 1.0) continue;
        // Subtracting one instead of resetting to zero keeps the fraction left over, so rounding
        // to whole samples does not make the rhythm drift.
        phase -= 1.0;
        const double progress = SmoothStep(0.0, rampEnd, t);
        // Accents repeat as 1.25, 0.85, 1.0, 0.85.
        const double accent = (chug % 4 == 0) ? 1.25 : (chug % 2 == 0 ? 1.0 : 0.85);
        Biquad band = Biquad::BandPass(650.0 + 250.0 * progress, 0.9);
        Buffer grain = MakeBuffer(0.35);
        // Chugs shorten from 0.12 to 0.05 s of decay as they crowd together.
        const double decay = 0.05 + 0.07 * (1.0 - progress);
        for (size_t k = 0; k < grain.size(); ++k) {
            const double gt = TimeOf(k);
            grain[k] = 2.0 * AttackDecay(gt, 0.01, decay) * band.Process(noise.Next()) +
                       0.5 * AttackDecay(gt, 0.004, 0.05) * std::sin(kTwoPi * 70.0 * gt);
        }
        AddAt(b, grain, i, accent * (0.55 + 0.45 * SmoothStep(0.0, 3.0, t)));
        // Once rolling, the wheels start to beat on the rail joints.
        if (chug % 4 == 2 && t > 2.5) {
            const double gain = 0.5 * SmoothStep(2.5, 5.0, t);
            AddAt(b, WheelClick(noise, 2100.0, 90.0), i, 0.75 * gain);
            // The second click follows after 30% of a chug period, which is 50 ms at 6 chugs per
            // second, so the pair tightens with speed.
            AddAt(b, WheelClick(noise, 2100.0, 90.0), i + IndexOf(0.3 / rate(t)), gain);
        }
        ++chug;
    }
    Biquad low1 = Biquad::LowPass(150.0, 0.7);
    Biquad low2 = Biquad::LowPass(150.0, 0.7);
    Biquad steam = Biquad::BandPass(3500.0, 0.7);
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = TimeOf(i);
        const double x = noise.Next();
        b[i] += 0.9 * SmoothStep(0.0, 5.0, t) * low2.Process(low1.Process(x)) +
                0.03 * (0.5 + 0.5 * SmoothStep(0.0, 4.0, t)) * steam.Process(x);
        // Fades chugs and noise bed together, so it has to follow the addition above.
        b[i] *= AttackRelease(t, 0.3, seconds - 1.0, seconds);
    }
    LowPassInPlace(b, 6000.0);
    return b;
}

}  // namespace assetgen::recipes
