#include "Spectrum.h"

#include <cmath>

namespace tarvo::engine {

namespace {

/**
 * One stage's butterflies for one group: a[j] + w[j] b[j] and a[j] - w[j] b[j], in place, for
 * j < span (a multiple of 4). Four at a time with nothing aliased, which the compiler turns
 * into vector instructions.
 */
void butterflies(float* __restrict aRe, float* __restrict aIm, float* __restrict bRe,
                 float* __restrict bIm, const float* __restrict wRe, const float* __restrict wIm,
                 int span) {
    for (int j = 0; j < span; j += 4) {
        for (int q = j; q < j + 4; ++q) {
            const float re = bRe[q] * wRe[q] - bIm[q] * wIm[q];
            const float im = bRe[q] * wIm[q] + bIm[q] * wRe[q];
            bRe[q] = aRe[q] - re;
            bIm[q] = aIm[q] - im;
            aRe[q] += re;
            aIm[q] += im;
        }
    }
}

/**
 * The real signal's spectrum from the complex one, Z = E + iO, where E and O are the spectra of
 * the even and odd samples: 2E[k] = Z[k] + conj(Z[n - k]), 2O[k] = -i (Z[k] - conj(Z[n - k])),
 * X[k] = E[k] + W^k O[k] (W = split twiddles). Writes |2X[k]| * norm for k < n; Z[n] must hold
 * Z[0]. Four at a time with nothing aliased, which the compiler turns into vector instructions.
 */
void magnitudesOf(const float* __restrict zRe, const float* __restrict zIm,
                  const float* __restrict wRe, const float* __restrict wIm, int n, float norm,
                  float* __restrict out) {
    for (int k = 0; k < n; k += 4) {
        for (int q = k; q < k + 4; ++q) {
            const float evenRe = zRe[q] + zRe[n - q];
            const float evenIm = zIm[q] - zIm[n - q];
            const float oddRe = zIm[q] + zIm[n - q];
            const float oddIm = zRe[n - q] - zRe[q];
            const float re = evenRe + wRe[q] * oddRe - wIm[q] * oddIm;
            const float im = evenIm + wRe[q] * oddIm + wIm[q] * oddRe;
            out[q] = std::sqrt(re * re + im * im) * norm;
        }
    }
}

} // namespace

Spectrum::Spectrum(int size)
    : size_(size), points_(size / 2), window_(static_cast<size_t>(size)),
      reversed_(static_cast<size_t>(points_)), twiddleRe_(static_cast<size_t>(points_)),
      twiddleIm_(static_cast<size_t>(points_)), splitRe_(static_cast<size_t>(points_)),
      splitIm_(static_cast<size_t>(points_)), re_(static_cast<size_t>(points_) + 1),
      im_(static_cast<size_t>(points_) + 1) {
    const double pi = std::acos(-1.0);
    // Hann window. Its coherent gain is 1/2, so a sine of amplitude a gives a complex
    // magnitude of a * size / 4 at its bin: dividing by size / 4 reads a.
    for (int i = 0; i < size; ++i) {
        window_[i] = static_cast<float>(0.5 - 0.5 * std::cos(2.0 * pi * i / size));
    }
    int bits = 0;
    while ((1 << bits) < points_) {
        ++bits;
    }
    for (uint32_t i = 0; i < static_cast<uint32_t>(points_); ++i) {
        uint32_t r = 0;
        for (int b = 0; b < bits; ++b) {
            r |= ((i >> b) & 1u) << (bits - 1 - b);
        }
        reversed_[i] = r;
    }
    for (int span = 4; span < points_; span *= 2) {
        for (int j = 0; j < span; ++j) {
            const double angle = -pi * j / span;
            twiddleRe_[static_cast<size_t>(span - 4 + j)] = static_cast<float>(std::cos(angle));
            twiddleIm_[static_cast<size_t>(span - 4 + j)] = static_cast<float>(std::sin(angle));
        }
    }
    for (int k = 0; k < points_; ++k) {
        const double angle = -2.0 * pi * k / size;
        splitRe_[static_cast<size_t>(k)] = static_cast<float>(std::cos(angle));
        splitIm_[static_cast<size_t>(k)] = static_cast<float>(std::sin(angle));
    }
}

void Spectrum::transform() {
    float* re = re_.data();
    float* im = im_.data();
    // Spans 1 and 2 at once, as radix-4 butterflies: their twiddles are 1 and -i.
    for (int s = 0; s < points_; s += 4) {
        const float sumRe = re[s] + re[s + 1], sumIm = im[s] + im[s + 1];
        const float difRe = re[s] - re[s + 1], difIm = im[s] - im[s + 1];
        const float sum2Re = re[s + 2] + re[s + 3], sum2Im = im[s + 2] + im[s + 3];
        const float dif2Re = re[s + 2] - re[s + 3], dif2Im = im[s + 2] - im[s + 3];
        re[s] = sumRe + sum2Re;
        im[s] = sumIm + sum2Im;
        re[s + 2] = sumRe - sum2Re;
        im[s + 2] = sumIm - sum2Im;
        // -i (dif2Re + i dif2Im) = dif2Im - i dif2Re
        re[s + 1] = difRe + dif2Im;
        im[s + 1] = difIm - dif2Re;
        re[s + 3] = difRe - dif2Im;
        im[s + 3] = difIm + dif2Re;
    }
    for (int span = 4; span < points_; span *= 2) {
        const float* wRe = twiddleRe_.data() + (span - 4);
        const float* wIm = twiddleIm_.data() + (span - 4);
        for (int start = 0; start < points_; start += 2 * span) {
            butterflies(re + start, im + start, re + start + span, im + start + span, wRe, wIm,
                        span);
        }
    }
}

void Spectrum::compute(const float* samples, float* magnitudes) {
    // Windowed, paired into complex points and put in bit-reversed order in one pass.
    for (int n = 0; n < points_; ++n) {
        const uint32_t at = reversed_[static_cast<size_t>(n)];
        re_[at] = samples[2 * n] * window_[static_cast<size_t>(2 * n)];
        im_[at] = samples[2 * n + 1] * window_[static_cast<size_t>(2 * n + 1)];
    }
    transform();
    re_[static_cast<size_t>(points_)] = re_[0]; // Z[-0] for the split step below
    im_[static_cast<size_t>(points_)] = im_[0];
    magnitudesOf(re_.data(), im_.data(), splitRe_.data(), splitIm_.data(), points_,
                 2.0f / static_cast<float>(size_), magnitudes);
}

} // namespace tarvo::engine
