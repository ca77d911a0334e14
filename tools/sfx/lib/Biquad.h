#pragma once

namespace assetgen {

// Second-order filter (RBJ cookbook forms), direct form I.
class Biquad {
public:
    static Biquad LowPass(double hz, double q);
    static Biquad HighPass(double hz, double q);
    // Unity gain at the centre frequency.
    static Biquad BandPass(double hz, double q);

    // Retunes a band-pass in place, keeping its state, for sweeps.
    void SetBandPass(double hz, double q);
    double Process(double x);

private:
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

}  // namespace assetgen
