/*
 * Builds the left and right weight of each channel for mixing a stream down to stereo.
 * stereoDownmix looks up each channel's speaker role in a table indexed by channel count and gives
 * that role its weight. It then divides both sides by the left side's total, so each side's
 * weights sum to 1.
 */
#include "StereoDownmix.h"

#include <algorithm>
#include <cmath>

namespace tarvo::engine {
namespace {

enum class Speaker { FrontLeft, FrontRight, Centre, LowFrequency, BackCentre, Left, Right };

// One row per channel count from 3 to 8, so the row is at channels - 3; slots past the count are
// never read.
constexpr std::array<Speaker, kMostChannels> kLayouts[] = {
    // 3: 2.1
    {Speaker::FrontLeft, Speaker::FrontRight, Speaker::LowFrequency},
    // 4: 4.0
    {Speaker::FrontLeft, Speaker::FrontRight, Speaker::Centre, Speaker::BackCentre},
    // 5: 5.0 (back)
    {Speaker::FrontLeft, Speaker::FrontRight, Speaker::Centre, Speaker::Left, Speaker::Right},
    // 6: 5.1 (back)
    {Speaker::FrontLeft, Speaker::FrontRight, Speaker::Centre, Speaker::LowFrequency, Speaker::Left,
     Speaker::Right},
    // 7: 6.1
    {Speaker::FrontLeft, Speaker::FrontRight, Speaker::Centre, Speaker::LowFrequency,
     Speaker::BackCentre, Speaker::Left, Speaker::Right},
    // 8: 7.1
    {Speaker::FrontLeft, Speaker::FrontRight, Speaker::Centre, Speaker::LowFrequency, Speaker::Left,
     Speaker::Right, Speaker::Left, Speaker::Right},
};

} // namespace

StereoDownmix stereoDownmix(int channels) {
    StereoDownmix mix;
    if (channels <= 1) {
        mix.left[0] = mix.right[0] = 1.0f;
        return mix;
    }
    mix.left[0] = mix.right[1] = 1.0f;
    // Two channels, or more than the table covers, pass only the first two channels straight
    // through, unscaled.
    if (channels == 2 || channels > kMostChannels) {
        return mix;
    }
    const float minus3dB = std::sqrt(0.5f);
    const auto& layout = kLayouts[channels - 3];
    for (size_t c = 2; c < static_cast<size_t>(channels); ++c) {
        switch (layout[c]) {
        case Speaker::Centre:
            mix.left[c] = mix.right[c] = minus3dB;
            break;
        case Speaker::BackCentre:
            mix.left[c] = mix.right[c] = 0.5f;
            break;
        case Speaker::Left:
            mix.left[c] = minus3dB;
            break;
        case Speaker::Right:
            mix.right[c] = minus3dB;
            break;
        default: // the low-frequency channel; the front pair is set above
            break;
        }
    }
    // The layouts are symmetric: one side's total is the other's.
    float total = 0.0f;
    // Example, 6 channels: left holds 1 for FL plus 0.7071 each for centre and back left, a total
    // of about 2.414, so FL becomes about 0.414 and centre about 0.293.
    for (const float w : mix.left) {
        total += w;
    }
    for (size_t c = 0; c < kMostChannels; ++c) {
        mix.left[c] /= total;
        mix.right[c] /= total;
    }
    return mix;
}

} // namespace tarvo::engine
