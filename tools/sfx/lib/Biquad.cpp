/*
 * Works out coefficients for three filter shapes and runs samples through them. Each shape starts
 * from the shared terms of MakeTerms and is divided by a0, so Process needs no such factor. A
 * filter remembers its last two inputs and outputs, so each signal needs its own object, fed in
 * order.
 */
#include "tools/sfx/lib/Biquad.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/sfx/lib/Synth.h"

namespace assetgen {

namespace {

struct Terms {
    double cosW;
    double alpha;
};

Terms MakeTerms(double hz, double q) {
    // Keeps the frequency between 10 and 19845 Hz, so w stays below pi and alpha is positive for
    // any positive q. A q of zero would divide by zero.
    const double clamped = std::clamp(hz, 10.0, 0.45 * kSampleRate);
    const double w = 2.0 * std::numbers::pi * clamped / kSampleRate;
    return {std::cos(w), std::sin(w) / (2.0 * q)};
}

}  // namespace

Biquad Biquad::LowPass(double hz, double q) {
    const Terms t = MakeTerms(hz, q);
    const double a0 = 1.0 + t.alpha;
    Biquad f;
    // The b terms add up to the same value as 1 + a1 + a2, which gives a gain of one at 0 Hz.
    f.b0_ = (1.0 - t.cosW) / 2.0 / a0;
    f.b1_ = (1.0 - t.cosW) / a0;
    f.b2_ = f.b0_;
    f.a1_ = -2.0 * t.cosW / a0;
    f.a2_ = (1.0 - t.alpha) / a0;
    return f;
}

Biquad Biquad::HighPass(double hz, double q) {
    const Terms t = MakeTerms(hz, q);
    const double a0 = 1.0 + t.alpha;
    Biquad f;
    // Here the b terms add up to zero, so a constant offset is removed.
    f.b0_ = (1.0 + t.cosW) / 2.0 / a0;
    f.b1_ = -(1.0 + t.cosW) / a0;
    f.b2_ = f.b0_;
    f.a1_ = -2.0 * t.cosW / a0;
    f.a2_ = (1.0 - t.alpha) / a0;
    return f;
}

Biquad Biquad::BandPass(double hz, double q) {
    Biquad f;
    f.SetBandPass(hz, q);
    return f;
}

void Biquad::SetBandPass(double hz, double q) {
    const Terms t = MakeTerms(hz, q);
    const double a0 = 1.0 + t.alpha;
    b0_ = t.alpha / a0;
    b1_ = 0.0;
    b2_ = -t.alpha / a0;
    a1_ = -2.0 * t.cosW / a0;
    a2_ = (1.0 - t.alpha) / a0;
}

double Biquad::Process(double x) {
    const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    // The older value moves first; otherwise both slots would hold the newest sample.
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
}

}  // namespace assetgen
