// Spectrum: magnitudes of a Hann-windowed real FFT, scaled so that a sine of amplitude a (full
// scale 1.0) reads about a at its bin. The transform is our own: the N real samples, taken as
// N/2 complex points (even samples real, odd ones imaginary), go through an iterative radix-2
// FFT, and a split step separates the two halves' spectra into the real signal's. Twiddles and
// the bit-reversal order are computed once per object. Not thread-safe: each stream owns one
// and guards it with its own mutex (never the audio thread's business).
#pragma once

#include <cstdint>
#include <vector>

namespace tarvo::engine {

class Spectrum {
  public:
    /** size: samples per transform, a power of two from 8 on (the engine uses 512 and 1024);
     *  gives size / 2 magnitudes. */
    explicit Spectrum(int size);

    int size() const { return size_; }

    /** `samples`: size() mono samples in -1..1, oldest first. Writes size() / 2 magnitudes. */
    void compute(const float* samples, float* magnitudes);

  private:
    void transform(); // the complex FFT of re_/im_, in place, from bit-reversed order

    int size_;
    int points_; // complex points: size_ / 2
    std::vector<float> window_;
    std::vector<uint32_t> reversed_; // points_ indices, bit-reversed
    // Per stage of span s (4, 8, ... points_ / 2) its s twiddles exp(-i pi j / s), one stage
    // after another, so that each stage reads its own contiguously (stage s starts at s - 4).
    std::vector<float> twiddleRe_, twiddleIm_;
    std::vector<float> splitRe_, splitIm_; // exp(-2 pi i k / size_), k < points_
    std::vector<float> re_, im_;           // the complex points being transformed, and Z[0] again
};

} // namespace tarvo::engine
