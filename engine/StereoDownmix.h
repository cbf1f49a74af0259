// StereoDownmix: how much of each of a stream's channels goes to the left and to the right
// speaker when the stream has more than two.
#pragma once

#include <array>

namespace tarvo::engine {

/** The most channels a decoder gives; more are mixed down to stereo while decoding. */
constexpr int kMostChannels = 8;

struct StereoDownmix {
    std::array<float, kMostChannels> left{};
    std::array<float, kMostChannels> right{};
};

/**
 * The weights for `channels` channels in FFmpeg's default order for that count (the order
 * the decoders give): 3 FL FR LFE; 4 FL FR FC BC; 5 FL FR FC BL BR; 6 FL FR FC LFE BL BR;
 * 7 FL FR FC LFE BC SL SR; 8 FL FR FC LFE BL BR SL SR. The centre goes to both sides at -3 dB,
 * each surround channel to its own side at -3 dB (a back centre to both at -6 dB), and the
 * low-frequency channel nowhere, as a stereo downmix does by convention; the weights are then
 * scaled so that no side can exceed full scale. Mono goes to both sides in full; stereo
 * stays as it is.
 */
StereoDownmix stereoDownmix(int channels);

} // namespace tarvo::engine
