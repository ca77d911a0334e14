#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace assetgen {

constexpr int kSampleRate = 44100;

// Mono signal in nominal [-1, 1] before the final normalisation.
using Buffer = std::vector<double>;

Buffer MakeBuffer(double seconds);
double TimeOf(size_t index);
size_t IndexOf(double seconds);
double NoteHz(double midi);

// Waveforms take a phase in cycles; the additive ones stop below the Nyquist limit
// so that high notes stay clean instead of aliasing.
double Sine(double phase);
double Saw(double phase, double hz);
double Square(double phase, double hz, int maxHarmonics = 31);
double Triangle(double phase);
// Harmonic k at amplitude k^-rolloff: 1 is saw-like, 2 and up is mellow (brass, reed).
double Harmonics(double phase, double hz, double rolloff, int maxHarmonics);

double SmoothStep(double edge0, double edge1, double x);
// Smooth rise over `attack`, then exponential decay with time constant `decay`.
double AttackDecay(double t, double attack, double decay);
// Smooth rise, flat hold, smooth fall ending at `end`.
double AttackRelease(double t, double attack, double releaseStart, double end);

struct Voice {
    double start = 0.0;                // seconds into the buffer
    double length = 0.0;               // seconds
    std::function<double(double)> hz;  // frequency over voice time
    std::function<double(double phase, double hz)> wave;
    std::function<double(double)> amp;  // amplitude over voice time
};

// Integrates the frequency so that glides and vibrato stay continuous.
void AddVoice(Buffer& buffer, const Voice& voice);
// Adds `grain` at `offset`; with `wrap` the tail continues at the start (loops).
void AddAt(Buffer& buffer, const Buffer& grain, size_t offset, double gain, bool wrap = false);

// Filtered noise that can be repeated end to end: the tail of one extra stretch is
// cross-faded into the head, so the last sample leads smoothly into the first.
Buffer SeamlessNoise(size_t length, size_t crossfade, uint64_t seed,
                     const std::function<double(double)>& filter);

void FadeEdges(Buffer& buffer, double inSeconds, double outSeconds);
void NormalizePeak(Buffer& buffer, double dbfs);
std::vector<int16_t> ToPcm16(const Buffer& buffer);

}  // namespace assetgen
