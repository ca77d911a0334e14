/*
 * Supplies the building blocks for the sound generators: conversions between seconds and samples,
 * waveforms, envelopes, mixing and final level handling. AddVoice ties them together by asking a
 * voice for its frequency and amplitude at each sample and adding the resulting wave to the
 * buffer. Mixing adds without limiting, so buffers may exceed 1 until NormalizePeak scales them
 * and ToPcm16 converts them.
 */
#include "tools/sfx/lib/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/sfx/lib/Noise.h"

namespace assetgen {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
// Harmonics above this are left out (well inside the 22.05 kHz limit, and softer).
constexpr double kHarmonicCeiling = 16000.0;

// At 440 Hz, 36 harmonics fit under the ceiling. At least one is kept, so a note above the ceiling
// still sounds, and a frequency of zero or less avoids the division.
int HarmonicCount(double hz, int cap) {
    if (hz <= 0.0) return 1;
    return std::clamp(static_cast<int>(kHarmonicCeiling / hz), 1, cap);
}

}  // namespace

Buffer MakeBuffer(double seconds) { return Buffer(IndexOf(seconds), 0.0); }

double TimeOf(size_t index) { return static_cast<double>(index) / kSampleRate; }

// Rounds to the nearest sample, so 0.003 s (132.3 samples) gives 132. Negative times become 0.
size_t IndexOf(double seconds) {
    return static_cast<size_t>(std::llround(std::max(0.0, seconds) * kSampleRate));
}

// Note 69 is 440 Hz and each 12 steps double it, so 81 gives 880 Hz.
double NoteHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

double Sine(double phase) { return std::sin(kTwoPi * phase); }

double Saw(double phase, double hz) {
    const int count = HarmonicCount(hz, 48);
    double sum = 0.0;
    for (int k = 1; k <= count; ++k) sum += std::sin(kTwoPi * k * phase) / k;
    // The full series peaks at pi / 2, so this factor brings the wave to about [-1, 1].
    return sum * (2.0 / std::numbers::pi);
}

double Square(double phase, double hz, int maxHarmonics) {
    const int count = HarmonicCount(hz, maxHarmonics);
    double sum = 0.0;
    // Only odd harmonics are added, so a cap of 31 means at most 16 sines.
    for (int k = 1; k <= count; k += 2) sum += std::sin(kTwoPi * k * phase) / k;
    return sum * (4.0 / std::numbers::pi);
}

double Triangle(double phase) {
    // Taking the floor also wraps negative phases. The wave is -1 at phase 0 and 1 at 0.5.
    const double p = phase - std::floor(phase);
    return p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p;
}

double Harmonics(double phase, double hz, double rolloff, int maxHarmonics) {
    const int count = HarmonicCount(hz, maxHarmonics);
    double sum = 0.0;
    // The sum is not scaled, so its peak grows with the harmonic count and the voice's amplitude
    // must allow for that.
    for (int k = 1; k <= count; ++k) sum += std::sin(kTwoPi * k * phase) * std::pow(k, -rolloff);
    return sum;
}

double SmoothStep(double edge0, double edge1, double x) {
    // The edges must differ, or this divides by zero.
    const double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

double AttackDecay(double t, double attack, double decay) {
    if (t < 0.0) return 0.0;
    // The squared sine reaches 1 at `attack`, just where the decay starts from 1, so there is no
    // step. An attack of 0 skips this branch and its division.
    if (t < attack) {
        const double s = std::sin(0.5 * std::numbers::pi * t / attack);
        return s * s;
    }
    return std::exp(-(t - attack) / decay);
}

double AttackRelease(double t, double attack, double releaseStart, double end) {
    if (t <= 0.0 || t >= end) return 0.0;
    double rise = 1.0;
    if (t < attack) {
        const double s = std::sin(0.5 * std::numbers::pi * t / attack);
        rise = s * s;
    }
    double fall = 1.0;
    // Getting here means t lies between releaseStart and end, so the divisor is positive. If the
    // release starts before the attack is over, both factors apply.
    if (t > releaseStart) {
        const double c = std::cos(0.5 * std::numbers::pi * (t - releaseStart) / (end - releaseStart));
        fall = c * c;
    }
    return rise * fall;
}

void AddVoice(Buffer& buffer, const Voice& voice) {
    const size_t first = IndexOf(voice.start);
    const size_t count = IndexOf(voice.length);
    double phase = 0.0;
    for (size_t i = 0; i < count && first + i < buffer.size(); ++i) {
        // Voice time starts at 0 wherever the voice sits in the buffer.
        const double t = TimeOf(i);
        const double hz = voice.hz(t);
        buffer[first + i] += voice.amp(t) * voice.wave(phase, hz);
        phase += hz / kSampleRate;
        // Dropping whole cycles keeps the phase small and precise, and changes nothing for waves
        // that repeat every cycle.
        phase -= std::floor(phase);
    }
}

void AddAt(Buffer& buffer, const Buffer& grain, size_t offset, double gain, bool wrap) {
    // An empty buffer would make the wrap below a modulo by zero.
    if (buffer.empty()) return;
    for (size_t i = 0; i < grain.size(); ++i) {
        size_t at = offset + i;
        if (at >= buffer.size()) {
            if (!wrap) break;
            // In a buffer of 100, offset 90 with i = 15 lands at 5. The modulo also handles a
            // grain longer than the buffer.
            at %= buffer.size();
        }
        buffer[at] += gain * grain[i];
    }
}

Buffer SeamlessNoise(size_t length, size_t crossfade, uint64_t seed,
                     const std::function<double(double)>& filter) {
    Noise noise(seed);
    // Settle the filter first so the head carries no start-up transient.
    const size_t settle = kSampleRate / 10;
    // Runs 0.1 s of noise through the filter and discards it; `filter` has to keep its state
    // between calls for this to matter.
    for (size_t i = 0; i < settle; ++i) filter(noise.Next());
    Buffer raw(length + crossfade);
    for (double& s : raw) s = filter(noise.Next());
    Buffer out(raw.begin(), raw.begin() + static_cast<std::ptrdiff_t>(length));
    for (size_t i = 0; i < crossfade && i < length; ++i) {
        const double w = static_cast<double>(i) / static_cast<double>(crossfade);
        // At i = 0 the output is raw[length], the sample that followed the last one kept, so the
        // repeat continues without a jump. Square-root weights have squares that add up to 1,
        // which holds the loudness of unrelated noise steady through the blend.
        out[i] = raw[i] * std::sqrt(w) + raw[i + length] * std::sqrt(1.0 - w);
    }
    return out;
}

void FadeEdges(Buffer& buffer, double inSeconds, double outSeconds) {
    // Limiting both fades to the buffer size keeps very short clips in bounds; the fades may then
    // overlap.
    const size_t in = std::min(IndexOf(inSeconds), buffer.size());
    const size_t out = std::min(IndexOf(outSeconds), buffer.size());
    for (size_t i = 0; i < in; ++i) {
        const double s = std::sin(0.5 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(in));
        buffer[i] *= s * s;
    }
    for (size_t i = 0; i < out; ++i) {
        // i counts back from the last sample, which becomes exactly zero.
        const double s = std::sin(0.5 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(out));
        buffer[buffer.size() - 1 - i] *= s * s;
    }
}

void NormalizePeak(Buffer& buffer, double dbfs) {
    double peak = 0.0;
    for (double s : buffer) peak = std::max(peak, std::abs(s));
    // A silent buffer stays as it is, since there is no peak to divide by.
    if (peak <= 0.0) return;
    // For -3 dB the target peak is about 0.708, so a buffer peaking at 2 is scaled by about 0.354.
    const double gain = std::pow(10.0, dbfs / 20.0) / peak;
    for (double& s : buffer) s *= gain;
}

std::vector<int16_t> ToPcm16(const Buffer& buffer) {
    std::vector<int16_t> out(buffer.size());
    for (size_t i = 0; i < buffer.size(); ++i) {
        // Clamping first keeps the product within 16 bits; 1 and -1 become 32767 and -32767.
        const double s = std::clamp(buffer[i], -1.0, 1.0);
        out[i] = static_cast<int16_t>(std::lround(s * 32767.0));
    }
    return out;
}

}  // namespace assetgen
