/*
 * Builds short interface sounds and fanfares by summing voices into a buffer of the requested
 * length. The helpers turn a note into one or more AddVoice calls, with callables for frequency,
 * waveform and loudness; the recipes arrange those notes in time. Start times count from the
 * beginning of the clip, while envelope and vibrato times count from the beginning of the voice.
 * Voices add up, so overlapping notes raise the level. Kira1 alone also writes samples directly,
 * to mix in noise.
 */
#include <cmath>
#include <initializer_list>
#include <numbers>

#include "tools/sfx/lib/Biquad.h"
#include "tools/sfx/lib/Noise.h"
#include "tools/sfx/lib/SoundRecipes.h"

namespace assetgen::recipes {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// The ratio multiplies the bell's base frequency and the gain multiplies the bell's own gain;
// decay is in seconds.
struct Partial {
    double ratio;
    double gain;
    double decay;
};

// Struck tone: each partial rings with its own decay, as small bells and chimes do.
void AddBell(Buffer& b, double start, double length, double hz, double gain,
             std::initializer_list<Partial> partials) {
    for (const Partial& p : partials) {
        // The lambdas copy p, so they do not depend on the loop's reference. In Decision26 the
        // first bell's second partial gets a gain of 0.8 * 0.3 = 0.24 at twice the note's
        // frequency.
        AddVoice(b, {start, length, [hz, p](double) { return hz * p.ratio; },
                     [](double phase, double) { return Sine(phase); },
                     [gain, p](double t) { return gain * p.gain * AttackDecay(t, 0.0015, p.decay); }});
    }
}

// Held brass-like note with a soft spectrum and vibrato that sets in after the attack.
void AddBrass(Buffer& b, double start, double length, double hz, double gain, double releaseStart,
              double vibrato) {
    AddVoice(b, {start, length,
                 [hz, vibrato](double t) {
                     // The vibrato depth is a fraction of the pitch: 0.004 swings it by 0.4%,
                     // about 7 cents, either way. It is absent for the first 0.12 s and full from
                     // 0.35 s, so short notes stay steady.
                     return hz * (1.0 + vibrato * SmoothStep(0.12, 0.35, t) * std::sin(kTwoPi * 5.5 * t));
                 },
                 [](double phase, double f) { return Harmonics(phase, f, 1.5, 12); },
                 [gain, releaseStart, length](double t) {
                     // The accent falls from 1.0 towards 0.8 with a 60 ms time constant, which
                     // marks the start of the note.
                     const double accent = 0.8 + 0.2 * std::exp(-t / 0.06);
                     return gain * accent * AttackRelease(t, 0.012, releaseStart, length);
                 }});
}

void AddPluck(Buffer& b, double start, double length, double hz, double gain, double decay) {
    AddVoice(b, {start, length, [hz](double) { return hz; },
                 [](double phase, double) { return 0.7 * Sine(phase) + 0.3 * Triangle(phase); },
                 [gain, decay](double t) { return gain * AttackDecay(t, 0.003, decay); }});
}

// A quiet rising run of high bells, the shine laid over rewards.
void AddSparkle(Buffer& b, double start, double gain, std::initializer_list<double> midis, double step) {
    int i = 0;
    for (double m : midis) {
        // Each note loses 8% of the first one's gain, so a sixth note plays at 60%. The factor
        // stays positive for up to 13 notes.
        const double g = gain * (1.0 - 0.08 * i);
        AddBell(b, start + step * i, 0.5, NoteHz(m), g, {{1.0, 1.0, 0.16}, {2.76, 0.1, 0.04}});
        ++i;
    }
}

}  // namespace

Buffer Puyon1(double seconds) {
    Buffer b = MakeBuffer(seconds);
    const auto hz = [](double t) {
        // Pitch leaps from 380 Hz towards 900 Hz with an 18 ms time constant, then sinks by 90 Hz
        // between 40 and 140 ms, settling near 810 Hz.
        return 380.0 + 520.0 * (1.0 - std::exp(-t / 0.018)) - 90.0 * SmoothStep(0.04, 0.14, t);
    };
    AddVoice(b,
             {0.0, seconds, hz, [](double phase, double) { return Sine(phase) + 0.18 * Sine(2.0 * phase); },
              [](double t) { return AttackDecay(t, 0.003, 0.04); }});
    // Calling the same curve keeps this short overtone exactly an octave above the body throughout
    // the glide.
    AddVoice(b, {0.0, seconds, [hz](double t) { return 2.0 * hz(t); },
                 [](double phase, double) { return Sine(phase); },
                 [](double t) { return 0.15 * AttackDecay(t, 0.001, 0.012); }});
    return b;
}

Buffer Cancel2(double seconds) {
    Buffer b = MakeBuffer(seconds);
    AddPluck(b, 0.0, 0.12, NoteHz(69), 0.8, 0.045);
    // Spelled out instead of using AddPluck, which holds its pitch: this lower note droops by 3%
    // over 150 ms. It enters while the first note still has 35 ms to run, and seconds must exceed
    // 0.085.
    AddVoice(b, {0.085, seconds - 0.085,
                 [](double t) { return NoteHz(64) * (1.0 - 0.03 * SmoothStep(0.0, 0.15, t)); },
                 [](double phase, double) { return 0.7 * Sine(phase) + 0.3 * Triangle(phase); },
                 [](double t) { return AttackDecay(t, 0.004, 0.065); }});
    return b;
}

Buffer Decision22(double seconds) {
    Buffer b = MakeBuffer(seconds);
    AddPluck(b, 0.0, 0.12, NoteHz(81), 0.7, 0.045);
    AddPluck(b, 0.07, seconds - 0.07, NoteHz(88), 0.8, 0.085);
    // A single partial one octave up with a 40 ms decay brightens the attack of the second note
    // and is gone before the pluck fades.
    AddBell(b, 0.07, seconds - 0.07, NoteHz(88), 0.15, {{2.0, 1.0, 0.04}});
    return b;
}

Buffer Cursor7(double seconds) {
    Buffer b = MakeBuffer(seconds);
    AddVoice(b,
             {0.0, seconds, [](double) { return 2100.0; }, [](double phase, double) { return Sine(phase); },
              [](double t) { return AttackDecay(t, 0.0008, 0.007); }});
    AddVoice(b,
             {0.0, seconds, [](double) { return 4200.0; }, [](double phase, double) { return Sine(phase); },
              [](double t) { return 0.25 * AttackDecay(t, 0.0005, 0.003); }});
    return b;
}

Buffer BubbleBurst1(double seconds) {
    Buffer b = MakeBuffer(seconds);
    const auto coinWave = [](double phase, double hz) {
        return 0.65 * Sine(phase) + 0.35 * Square(phase, hz, 7);
    };
    AddVoice(b, {0.0, 0.09, [](double) { return NoteHz(83); }, coinWave,
                 [](double t) { return 0.7 * AttackRelease(t, 0.002, 0.06, 0.088); }});
    // Enters at 75 ms, inside the first note's release from 60 to 88 ms, so the two notes join
    // without a gap.
    AddVoice(b, {0.075, seconds - 0.075, [](double) { return NoteHz(88); }, coinWave,
                 [](double t) { return AttackDecay(t, 0.002, 0.13); }});
    AddBell(b, 0.075, seconds - 0.075, NoteHz(88), 0.25, {{2.0, 1.0, 0.06}, {3.0, 0.4, 0.03}});
    return b;
}

Buffer Kira1(double seconds) {
    Buffer b = MakeBuffer(seconds);
    AddSparkle(b, 0.0, 1.0, {88, 92, 95, 100, 104, 107}, 0.045);
    // A breath of high noise under the bells for the glitter.
    Noise noise(0x6b697261);
    Biquad high = Biquad::HighPass(5000.0, 0.7);
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = TimeOf(i);
        // Swings between 0 and 1 nineteen times a second, so the noise flickers instead of hissing
        // evenly.
        const double twinkle = 0.5 + 0.5 * std::sin(kTwoPi * 19.0 * t);
        b[i] += 0.12 * twinkle * AttackDecay(t, 0.02, 0.2) * high.Process(noise.Next());
    }
    return b;
}

Buffer Decision26(double seconds) {
    Buffer b = MakeBuffer(seconds);
    AddBell(b, 0.0, seconds, NoteHz(79), 0.8,
            {{1.0, 1.0, 0.35}, {2.0, 0.3, 0.15}, {3.0, 0.12, 0.09}, {4.2, 0.06, 0.05}});
    AddBell(b, 0.13, seconds - 0.13, NoteHz(84), 1.0,
            {{1.0, 1.0, 0.45}, {2.0, 0.3, 0.2}, {3.0, 0.12, 0.12}, {4.2, 0.06, 0.06}});
    return b;
}

Buffer Decision24(double seconds) {
    Buffer b = MakeBuffer(seconds);
    const double pickups[] = {67, 72, 76, 79};
    // Notes start 90 ms apart and last 110 ms, overlapping by 20 ms. The last one ends at 0.27 +
    // 0.11 = 0.38 s, exactly where the chord begins.
    for (int i = 0; i < 4; ++i) AddBrass(b, 0.09 * i, 0.11, NoteHz(pickups[i]), 0.55, 0.07, 0.0);
    const double chordStart = 0.38;
    // Leaves 20 ms of silence at the end, so seconds must exceed 0.40.
    const double chordLength = seconds - chordStart - 0.02;
    const double chord[] = {72, 76, 79, 84};
    // Offsets in semitones, at most 4 cents, keep the four chord notes from sounding like one
    // rigid tone.
    const double detune[] = {-0.04, 0.03, -0.02, 0.04};
    for (int i = 0; i < 4; ++i)
        AddBrass(b, chordStart, chordLength, NoteHz(chord[i] + detune[i]), 0.4, chordLength * 0.5, 0.004);
    AddVoice(b, {chordStart, chordLength, [](double) { return NoteHz(48); },
                 [](double phase, double) { return Triangle(phase); },
                 [chordLength](double t) {
                     return 0.35 * AttackRelease(t, 0.01, chordLength * 0.4, chordLength);
                 }});
    AddSparkle(b, chordStart, 0.25, {96, 100, 103, 108}, 0.06);
    return b;
}

Buffer Hero1(double seconds) {
    Buffer b = MakeBuffer(seconds);
    struct Step {
        double at, length, midi;
    };
    const Step tune[] = {
        {0.0, 0.08, 72}, {0.08, 0.08, 76}, {0.16, 0.08, 79}, {0.24, 0.17, 84}, {0.42, 0.11, 79}};
    // Releasing at 70% of the length separates the notes. The tune ends at 0.53 s, just ahead of
    // the held chord at 0.54 s.
    for (const Step& s : tune) AddBrass(b, s.at, s.length, NoteHz(s.midi), 0.6, s.length * 0.7, 0.0);
    const double holdStart = 0.54;
    const double holdLength = seconds - holdStart - 0.02;
    AddBrass(b, holdStart, holdLength, NoteHz(84), 0.55, holdLength * 0.55, 0.005);
    const double chord[] = {76.03, 79.0, 72.0};
    for (double m : chord) AddBrass(b, holdStart, holdLength, NoteHz(m), 0.3, holdLength * 0.5, 0.004);
    AddVoice(
        b, {holdStart, holdLength, [](double) { return NoteHz(48); },
            [](double phase, double) { return Triangle(phase); },
            [holdLength](double t) { return 0.35 * AttackRelease(t, 0.01, holdLength * 0.4, holdLength); }});
    // Timpani-like thump under the last chord.
    AddVoice(b, {holdStart, 0.6, [](double t) { return 55.0 + 20.0 * std::exp(-t / 0.05); },
                 [](double phase, double) { return Sine(phase); },
                 [](double t) { return 0.6 * AttackDecay(t, 0.003, 0.18); }});
    AddSparkle(b, holdStart + 0.05, 0.22, {91, 96, 100, 103, 108}, 0.05);
    return b;
}

}  // namespace assetgen::recipes
