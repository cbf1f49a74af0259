// The engine's parts on their own: both decoders against independent ones and each other,
// seeking against a continuous decode, the SPSC ring across two threads, the spectrum's
// calibration.
#include "EngineTestSupport.h"

#include "Decoder.h"
#include "Spectrum.h"
#include "SpscRing.h"
#include "StereoDownmix.h"
#include "Stream.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <random>

using namespace tarvo::enginetest;
using tarvo::engine::Decoder;
using tarvo::engine::DecoderChoice;
using tarvo::engine::Source;

namespace {

std::unique_ptr<Decoder> openDecoder(const std::string& name,
                                     DecoderChoice choice = DecoderChoice::ByContent) {
    Source source;
    source.path = name.find('/') == std::string::npos ? fixture(name) : name;
    int error = -1;
    auto d = tarvo::engine::openDecoder(source, error, choice);
    EXPECT_TRUE(d) << name << " error " << error;
    return d;
}

std::vector<int16_t> decodeAll(Decoder& d) {
    std::vector<int16_t> all;
    while (d.decode(all)) {
    }
    return all;
}

std::vector<int16_t> decodeFrames(Decoder& d, size_t frames) {
    std::vector<int16_t> out;
    while (out.size() < frames * d.channels() && d.decode(out)) {
    }
    out.resize(std::min(out.size(), frames * d.channels()));
    return out;
}

/** The largest difference between two equally long sample sequences; -1 if their lengths
 *  differ. */
int largestDifference(const std::vector<int16_t>& a, const std::vector<int16_t>& b) {
    if (a.size() != b.size()) {
        return -1;
    }
    int most = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        most = std::max(most, std::abs(a[i] - b[i]));
    }
    return most;
}

std::string decoderName(const testing::TestParamInfo<DecoderChoice>& info) {
    return info.param == DecoderChoice::ByContent ? "ByContent" : "Ffmpeg";
}

} // namespace

// Every decoder test runs on both paths: MPEG audio through libmpg123 (the choice by content)
// and everything through FFmpeg.
class EngineDecoder : public testing::TestWithParam<DecoderChoice> {};

TEST_P(EngineDecoder, ContinuousDecodeMatchesTheLengthAndFfmpeg) {
    for (const char* name : {"noise-44k1-stereo.wav", "noise-44k1-stereo.flac",
                             "noise-44k1-stereo-192k.mp3", "sine440-44k1-stereo.ogg"}) {
        auto d = openDecoder(name, GetParam());
        ASSERT_TRUE(d);
        const auto all = decodeAll(*d);
        EXPECT_EQ(static_cast<int64_t>(all.size()) / d->channels(), d->length()) << name;
        // libmpg123 rounds its output on its own: one step apart from FFmpeg's at most.
        const int tolerance = std::string(d->library()) == "mpg123" ? 1 : 0;
        const int difference = largestDifference(all, ffmpegDecode(fixture(name)));
        EXPECT_GE(difference, 0) << name << ": as many samples as ffmpeg's";
        EXPECT_LE(difference, tolerance) << name;
    }
}

TEST_P(EngineDecoder, SeekIsSampleAccurateInWavAndFlac) {
    for (const char* name : {"noise-44k1-stereo.wav", "noise-44k1-stereo.flac"}) {
        auto d = openDecoder(name, GetParam());
        ASSERT_TRUE(d);
        const auto all = decodeAll(*d);
        for (int64_t frame : {int64_t{0}, int64_t{1}, int64_t{4095}, int64_t{4096}, int64_t{77777},
                              int64_t{200000}, d->length() - 10}) {
            ASSERT_TRUE(d->seek(frame));
            EXPECT_EQ(d->position(), frame);
            const auto got = decodeFrames(*d, 2000);
            const size_t n = got.size();
            ASSERT_GT(n, 0u);
            EXPECT_TRUE(std::equal(got.begin(), got.end(), all.begin() + frame * 2))
                << name << " @" << frame;
        }
    }
}

TEST_P(EngineDecoder, SeekInMp3LandsOnTheRightSamples) {
    // Each seek also from a freshly opened file, before any decoding has shown the decoder
    // where the frames lie.
    const char* name = "noise-44k1-stereo-192k.mp3";
    {
        auto d = openDecoder(name, GetParam());
        ASSERT_TRUE(d) << name;
        const auto all = decodeAll(*d);
        for (int64_t frame : {int64_t{0}, int64_t{1000}, int64_t{44100}, int64_t{150001}}) {
            if (frame + 4096 > d->length())
                continue;
            for (const bool fresh : {false, true}) {
                auto opened = fresh ? openDecoder(name, GetParam()) : nullptr;
                Decoder& at = fresh ? *opened : *d;
                ASSERT_TRUE(at.seek(frame));
                EXPECT_EQ(at.position(), frame);
                const auto got = decodeFrames(at, 4096);
                // Pre-roll rebuilds the decoder's state: the samples match the continuous
                // decode at the same place (within one frame of 1152 is the promise; here they
                // line up exactly).
                double err = 0, energy = 0;
                for (size_t i = 0; i < got.size(); ++i) {
                    const double ref = all[static_cast<size_t>(frame * 2) + i];
                    err += (got[i] - ref) * (got[i] - ref);
                    energy += ref * ref;
                }
                EXPECT_LT(err, energy * 1e-4) << name << " @" << frame << (fresh ? " fresh" : "");
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BothPaths, EngineDecoder,
                         testing::Values(DecoderChoice::ByContent, DecoderChoice::Ffmpeg),
                         decoderName);

TEST(EngineDecoderChoice, MpegAudioThroughMpg123AgreesWithFfmpeg) {
    const std::string mp1 = writeMp1(230);
    for (const std::string& name :
         std::vector<std::string>{"noise-44k1-stereo-192k.mp3", "sine440-22k05-mono-64k.mp3",
                                  "sine440-48k-stereo-128k.mp3", "id3v24-utf16be-enc2.mp3",
                                  "sine440-44k1-stereo.mp2", mp1}) {
        auto light = openDecoder(name);
        auto full = openDecoder(name, DecoderChoice::Ffmpeg);
        ASSERT_TRUE(light && full) << name;
        EXPECT_STREQ(light->library(), "mpg123") << name;
        EXPECT_STREQ(full->library(), "ffmpeg") << name;
        EXPECT_EQ(light->sampleRate(), full->sampleRate()) << name;
        EXPECT_EQ(light->channels(), full->channels()) << name;
        EXPECT_EQ(light->length(), full->length()) << name;
        const int difference = largestDifference(decodeAll(*light), decodeAll(*full));
        EXPECT_GE(difference, 0) << name << ": as many samples";
        EXPECT_LE(difference, 1) << name << ": the same samples within rounding";
    }
}

TEST(EngineDecoderChoice, TheBytesDecideNotTheName) {
    struct Case {
        const char* from;
        const char* as;
        const char* library;
    };
    for (const Case& c : {Case{"sine440-44k1-stereo-128k.mp3", "mp3-named.flac", "mpg123"},
                          Case{"sine440-44k1-stereo.flac", "flac-named.mp3", "ffmpeg"},
                          Case{"sine440-44k1-stereo-s16.wav", "wav-named.mp2", "ffmpeg"}}) {
        const std::string path = fixture(c.as);
        writeFile(path, readFile(fixture(c.from)));
        auto d = openDecoder(path);
        ASSERT_TRUE(d) << c.as;
        EXPECT_STREQ(d->library(), c.library) << c.as;
        EXPECT_EQ(d->length(), 88200) << c.as;
    }
}

TEST(EngineRing, CarriesEverySampleInOrderAcrossThreads) {
    tarvo::engine::SpscRing ring(1000); // rounded up to 1024
    EXPECT_EQ(ring.capacity(), 1024u);
    constexpr int kTotal = 2'000'000;
    std::thread producer([&] {
        int16_t chunk[97];
        int next = 0;
        while (next < kTotal) {
            const int n = std::min<int>(97, kTotal - next);
            for (int i = 0; i < n; ++i)
                chunk[i] = static_cast<int16_t>(next + i);
            int done = 0;
            while (done < n) {
                done += static_cast<int>(ring.write(chunk + done, static_cast<size_t>(n - done)));
            }
            next += n;
        }
    });
    int expected = 0;
    bool inOrder = true;
    int16_t buf[61];
    while (expected < kTotal) {
        const size_t got = ring.read(buf, 61);
        for (size_t i = 0; i < got; ++i) {
            inOrder &= buf[i] == static_cast<int16_t>(expected++);
        }
    }
    producer.join();
    EXPECT_TRUE(inOrder);
    EXPECT_EQ(ring.readable(), 0u);
}

TEST(EngineRing, ConsumerSkipsWhatCameBeforeAnIndex) {
    tarvo::engine::SpscRing ring(16);
    const int16_t a[6] = {1, 2, 3, 4, 5, 6};
    ring.write(a, 6);
    const uint64_t mark = ring.writeIndex();
    ring.write(a, 2);
    ring.skipTo(mark);
    int16_t out[4] = {};
    EXPECT_EQ(ring.read(out, 4), 2u);
    EXPECT_EQ(out[0], 1);
    EXPECT_EQ(out[1], 2);
}

TEST(EngineSpectrum, SineOnABinReadsItsAmplitude) {
    tarvo::engine::Spectrum fft(1024);
    std::vector<float> in(1024), out(512);
    const double pi = std::acos(-1.0);
    for (double a : {0.1, 0.5, 1.0}) {
        for (int i = 0; i < 1024; ++i)
            in[i] = static_cast<float>(a * std::sin(2 * pi * 64 * i / 1024.0));
        fft.compute(in.data(), out.data());
        EXPECT_NEAR(out[64], a, a * 0.01);
        EXPECT_LT(out[70], a * 0.001);
    }
}

TEST(EngineSpectrum, AgreesWithADirectTransformOnRandomInput) {
    // The reference: the definition of the DFT, in double precision, with the same window and
    // scale (4 / size: a sine of amplitude a reads a).
    const auto direct = [](const std::vector<float>& in) {
        const size_t n = in.size();
        const double pi = std::acos(-1.0);
        std::vector<double> out(n / 2);
        for (size_t k = 0; k < n / 2; ++k) {
            double re = 0, im = 0;
            for (size_t i = 0; i < n; ++i) {
                const double windowed = in[i] * (0.5 - 0.5 * std::cos(2 * pi * i / n));
                const double angle = 2 * pi * static_cast<double>((k * i) % n) / n;
                re += windowed * std::cos(angle);
                im -= windowed * std::sin(angle);
            }
            out[k] = std::hypot(re, im) * 4.0 / n;
        }
        return out;
    };
    std::mt19937 random(11);
    std::uniform_real_distribution<float> sample(-1.0f, 1.0f);
    // 8 and 16: the first two stages alone, and one stage after them.
    for (int size : {8, 16, 512, 1024}) {
        tarvo::engine::Spectrum fft(size);
        for (float level : {1.0f, 1e-3f}) {
            std::vector<float> in(static_cast<size_t>(size));
            for (float& v : in)
                v = level * sample(random);
            std::vector<float> out(static_cast<size_t>(size / 2));
            fft.compute(in.data(), out.data());
            const std::vector<double> expected = direct(in);
            const double peak = *std::max_element(expected.begin(), expected.end());
            for (size_t k = 0; k < expected.size(); ++k)
                ASSERT_NEAR(out[k], expected[k], 1e-5 * peak) << "size " << size << " bin " << k;
        }
    }
}

TEST(EngineStream, StartPauseSeekAndEndDoNotClick) {
    // The test thread plays the audio thread: it renders blocks as a device would.
    auto d = openDecoder("sine440-44k1-stereo-s16.wav"); // amplitude 0.25
    ASSERT_TRUE(d);
    tarvo::engine::Stream stream(std::move(d));
    const tarvo::engine::MixFormat format{44100, 2, 512};
    std::vector<float> out;
    uint64_t device = 0;
    auto renderBlocks = [&](int blocks) {
        std::vector<float> buf(512 * 2);
        for (int b = 0; b < blocks; ++b) {
            std::fill(buf.begin(), buf.end(), 0.0f);
            stream.render(buf.data(), 512, format, device);
            device += 512;
            out.insert(out.end(), buf.begin(), buf.end());
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    };
    sleepMs(50); // let the decode thread fill up
    stream.play(true);
    renderBlocks(20);
    ASSERT_TRUE(stream.pause());
    renderBlocks(5);
    stream.play(false);
    renderBlocks(10);
    stream.setPosition(12345); // a different phase of the sine
    renderBlocks(20);
    stream.setPosition(stream.lengthFrames() - 3000); // and on to the end
    renderBlocks(30);
    EXPECT_EQ(stream.activity(), static_cast<uint32_t>(BASS_ACTIVE_STOPPED));
    EXPECT_EQ(stream.positionFrames(), stream.lengthFrames());

    float loudest = 0, biggestStep = 0;
    for (size_t i = 2; i < out.size(); i += 2) {
        loudest = std::max(loudest, std::abs(out[i]));
        biggestStep = std::max(biggestStep, std::abs(out[i] - out[i - 2]));
    }
    EXPECT_NEAR(loudest, 0.25, 0.01);
    // A 440 Hz sine of amplitude 0.25 moves at most 0.0157 per sample; a click would jump.
    EXPECT_LT(biggestStep, 0.025f);
}

/** A decoder that gives its first `beforeHold` blocks at once and the rest once released. */
class HeldDecoder : public Decoder {
  public:
    HeldDecoder(std::unique_ptr<Decoder> inner, int beforeHold)
        : inner_(std::move(inner)), left_(beforeHold) {
        rate_ = inner_->sampleRate();
        channels_ = inner_->channels();
        length_ = inner_->length();
    }
    const char* library() const override { return inner_->library(); }
    bool decode(std::vector<int16_t>& out) override {
        if (left_-- == 0) {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return released_; });
        }
        const bool more = inner_->decode(out);
        position_ = inner_->position();
        return more;
    }
    bool seek(int64_t frame) override { return inner_->seek(frame) && (position_ = frame, true); }
    void release() {
        std::lock_guard lock(mutex_);
        released_ = true;
        wake_.notify_all();
    }

  private:
    std::unique_ptr<Decoder> inner_;
    int left_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool released_ = false;
};

// A decoder late at the start (a cold disk, a busy machine) must not make the start a burst of
// sound, a gap as long as the device's queue and then the rest: the stream waits for it, asks
// for a render once its queue is filled, and from then on plays without a break.
TEST(EngineStream, AStreamWhoseDecoderIsLateWaitsForItInsteadOfStartingAndBreakingOff) {
    auto inner = openDecoder("sine440-44k1-stereo-s16.wav"); // amplitude 0.25
    ASSERT_TRUE(inner);
    auto held = std::make_unique<HeldDecoder>(std::move(inner), 2);
    HeldDecoder* decoder = held.get();
    std::atomic<int> asked{0};
    tarvo::engine::Stream stream(std::move(held), [&] { ++asked; });
    const int block = 4096;
    const tarvo::engine::MixFormat format{44100, 2, 13230, 13230}; // a sound server's queue
    std::vector<float> out;
    uint64_t device = 0;
    auto render = [&] {
        std::vector<float> buf(static_cast<size_t>(block) * 2, 0.0f);
        const auto r = stream.render(buf.data(), block, format, device);
        device += block;
        out.insert(out.end(), buf.begin(), buf.end());
        return r;
    };
    sleepMs(50); // the decoder has given its first blocks and is held
    stream.play(false);
    EXPECT_FALSE(render().restarted);
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float v) { return v == 0.0f; }))
        << "the stream began with too little queued";
    EXPECT_EQ(stream.positionFrames(), 0);

    decoder->release();
    ASSERT_TRUE(waitFor(2000, [&] { return asked.load() > 0; })) << "no render was asked for";
    out.clear();
    EXPECT_TRUE(render().restarted) << "the silence queued before the sound was kept";
    for (int i = 0; i < 4; ++i) { // what was queued at the start: no refill is waited for
        render();
    }
    // From its fade-in on, the sine goes on without a quiet stretch.
    size_t quiet = 0, longestQuiet = 0;
    for (size_t i = 2 * 512; i < out.size(); i += 2) {
        quiet = std::abs(out[i]) < 0.01f ? quiet + 1 : 0;
        longestQuiet = std::max(longestQuiet, quiet);
    }
    EXPECT_LT(longestQuiet, 8u);
}

/** A decoder of `channels` channels that repeats one frame for a second. */
class OneFrameDecoder : public Decoder {
  public:
    explicit OneFrameDecoder(std::vector<int16_t> frame) : frame_(std::move(frame)) {
        rate_ = 44100;
        channels_ = static_cast<int>(frame_.size());
        length_ = rate_;
    }
    const char* library() const override { return "test"; }
    bool decode(std::vector<int16_t>& out) override {
        const int64_t frames = std::min<int64_t>(4096, length_ - position_);
        for (int64_t i = 0; i < frames; ++i) {
            out.insert(out.end(), frame_.begin(), frame_.end());
        }
        position_ += frames;
        return position_ < length_;
    }
    bool seek(int64_t frame) override { return (position_ = frame, true); }

  private:
    std::vector<int16_t> frame_;
};

// More than two channels reach the two speakers by their places: the centre both at the same
// level, the low-frequency channel neither, a surround channel its own side only; and no
// layout can add up past full scale.
TEST(EngineStream, ManyChannelsAreMixedDownByTheirPlaces) {
    for (int channels = 3; channels <= tarvo::engine::kMostChannels; ++channels) {
        const auto mix = tarvo::engine::stereoDownmix(channels);
        float left = 0, right = 0;
        for (size_t c = 0; c < tarvo::engine::kMostChannels; ++c) {
            left += mix.left[c];
            right += mix.right[c];
        }
        EXPECT_NEAR(left, 1.0f, 1e-6) << channels;
        EXPECT_NEAR(right, 1.0f, 1e-6) << channels;
        EXPECT_GT(mix.left[0], 0.0f);
        EXPECT_EQ(mix.right[0], 0.0f) << channels;
    }

    // 5.1: FL FR FC LFE BL BR, each voice alone, rendered as a device would.
    const tarvo::engine::MixFormat format{44100, 2, 512};
    const auto heard = [&](size_t channel) {
        std::vector<int16_t> frame(6, 0);
        frame[channel] = 16384; // half scale
        tarvo::engine::Stream stream(std::make_unique<OneFrameDecoder>(frame));
        sleepMs(30);
        stream.play(true);
        std::vector<float> buf(512 * 2);
        for (int b = 0; b < 20; ++b) { // past the fade-in
            std::fill(buf.begin(), buf.end(), 0.0f);
            stream.render(buf.data(), 512, format, static_cast<uint64_t>(b) * 512);
            sleepMs(1);
        }
        return std::pair(buf[1022], buf[1023]);
    };
    const auto [centreLeft, centreRight] = heard(2);
    EXPECT_GT(centreLeft, 0.1f);
    EXPECT_EQ(centreLeft, centreRight);
    EXPECT_EQ(heard(3), std::pair(0.0f, 0.0f)) << "the low-frequency channel";
    const auto [backLeft, backRight] = heard(4);
    EXPECT_GT(backLeft, 0.1f);
    EXPECT_EQ(backRight, 0.0f);
    EXPECT_GT(heard(1).second, centreLeft) << "the front louder than the centre";
}

TEST(EngineStream, StreamThatBreaksWhilePlayingEnds) {
    // A copy of the noise file, cut short on disk while it plays: reading fails, the stream ends.
    const std::string path = fixture("cut-while-playing.wav");
    writeFile(path, readFile(fixture("noise-44k1-stereo.wav")));
    ASSERT_TRUE(BASS_Init(0, 44100, 0, nullptr, nullptr));
    const HSTREAM s = BASS_StreamCreateFile(FALSE, path.c_str(), 0, 0, 0);
    ASSERT_NE(s, 0u);
    ASSERT_TRUE(BASS_ChannelPlay(s, TRUE));
    sleepMs(50);
    ASSERT_EQ(truncate(path.c_str(), 200000), 0);
    EXPECT_TRUE(waitFor(3000, [&] { return BASS_ChannelIsActive(s) == BASS_ACTIVE_STOPPED; }));
    EXPECT_EQ(BASS_ChannelGetPosition(s), BASS_ChannelGetLength(s));
    BASS_Free();
}

TEST(EngineStream, PanMovesTheSoundBetweenTheSpeakers) {
    auto d = openDecoder("sine440-44k1-stereo-s16.wav");
    ASSERT_TRUE(d);
    tarvo::engine::Stream stream(std::move(d));
    const tarvo::engine::MixFormat format{44100, 2, 512};
    sleepMs(50);
    stream.setPan(-100); // all left
    stream.play(true);
    std::vector<float> buf(512 * 2);
    float left = 0, right = 0;
    for (int b = 0; b < 500 && left < 0.24f; ++b) { // until the sine's peaks have come by
        std::fill(buf.begin(), buf.end(), 0.0f);
        stream.render(buf.data(), 512, format, static_cast<uint64_t>(b) * 512);
        sleepMs(1); // give the decode thread time to answer the restart
        for (size_t i = 0; i < 512; ++i) {
            left = std::max(left, std::abs(buf[2 * i]));
            right = std::max(right, std::abs(buf[2 * i + 1]));
        }
    }
    EXPECT_NEAR(left, 0.25, 0.01);
    EXPECT_EQ(right, 0.0f);
}

TEST(EngineStream, BetweenRendersThePositionMovesWithTheClockForAtMostOneBuffer) {
    // Long device buffers (as through a sound server): the audible point is published once a
    // render, and readers carry it forward by the time since.
    auto d = openDecoder("noise-44k1-stereo.wav");
    ASSERT_TRUE(d);
    tarvo::engine::Stream stream(std::move(d));
    constexpr int kBuffer = 4096;
    const tarvo::engine::MixFormat format{44100, 2, kBuffer * 4 / 3, kBuffer};
    std::vector<float> buf(kBuffer * 2);
    uint64_t device = 0;
    auto render = [&] {
        std::fill(buf.begin(), buf.end(), 0.0f);
        stream.render(buf.data(), kBuffer, format, device);
        device += kBuffer;
    };
    sleepMs(50); // the decode thread fills up
    stream.play(true);
    // Until the decode thread has answered the restart (slowly on a loaded machine), the
    // stream waits and its position stays at the start.
    for (int i = 0; i < 4 || (stream.positionFrames() == 0 && i < 500); ++i) {
        render();
        sleepMs(2);
    }
    const int64_t published = stream.positionFrames();
    ASSERT_GT(published, 0);
    sleepMs(40);
    const int64_t later = stream.positionFrames();
    EXPECT_GT(later - published, 441) << "40 ms later the position has moved on";
    // A loaded machine can sleep past a whole buffer: then the position waits at its end.
    EXPECT_LE(later - published, kBuffer + 64);
    sleepMs(200); // longer than a buffer, and no render came
    const int64_t waited = stream.positionFrames();
    EXPECT_LE(waited - published, kBuffer + 64) << "never further than one buffer ahead";
    render();
    EXPECT_GE(stream.positionFrames(), waited) << "never backwards at the next render";
}

TEST(EngineStream, SteadyPathRendersExactlyWhatTheFrameByFramePathRenders) {
    // Two streams of the same file, one allowed the steady path and one not, told the same
    // things and rendered in lockstep: every output sample, position and tap sample must be the
    // same, bit for bit, through fade-ins, volume ramps and settled volumes (rounded samples),
    // pan, a pause's die-away, a seek and the end.
    tarvo::engine::Stream steady(openDecoder("noise-44k1-stereo.wav"));
    tarvo::engine::Stream general(openDecoder("noise-44k1-stereo.wav"));
    general.setSteadyPath(false);
    // No latency: the audible point is the last frame rendered, whatever the clock says.
    constexpr int kBlock = 1000; // not a multiple of the stream's own blocks
    const tarvo::engine::MixFormat format{44100, 2, 0, kBlock};
    uint64_t device = 0;
    int blocks = 0;
    const auto both = [&](auto&& tell) {
        tell(steady);
        tell(general);
        sleepMs(30); // both decode threads answer
    };
    const auto renderAndCompare = [&](int count) {
        for (int b = 0; b < count; ++b, ++blocks) {
            std::vector<float> a(kBlock * 2, 0.0f), g(kBlock * 2, 0.0f);
            const auto ra = steady.render(a.data(), kBlock, format, device);
            const auto rg = general.render(g.data(), kBlock, format, device);
            device += kBlock;
            ASSERT_EQ(std::memcmp(a.data(), g.data(), a.size() * sizeof(float)), 0)
                << "block " << blocks;
            ASSERT_EQ(ra.playing, rg.playing) << "block " << blocks;
            ASSERT_EQ(steady.positionFrames(), general.positionFrames()) << "block " << blocks;
            std::vector<int16_t> tapA(steady.maxReadable() * 2), tapG(tapA.size());
            ASSERT_EQ(steady.readAudible(tapA.data(), steady.maxReadable()),
                      general.readAudible(tapG.data(), general.maxReadable()));
            ASSERT_EQ(tapA, tapG) << "block " << blocks;
            sleepMs(20); // slower than real time: the decode threads keep their queues full
        }
    };
    sleepMs(50);
    both([](auto& s) { s.play(true); });
    renderAndCompare(8);
    both([](auto& s) { s.setVolume(50); }); // ramps down, then settles at a rounding gain
    renderAndCompare(4);
    both([](auto& s) { s.setPan(-40); });
    renderAndCompare(2);
    both([](auto& s) { s.setVolume(0); });
    renderAndCompare(2);
    both([](auto& s) { s.setVolume(100); });
    renderAndCompare(2);
    both([](auto& s) { ASSERT_TRUE(s.pause()); });
    renderAndCompare(2);
    both([](auto& s) { s.play(false); });
    renderAndCompare(3);
    both([&](auto& s) { s.setPosition(s.lengthFrames() - 2500); });
    renderAndCompare(4);
    EXPECT_EQ(steady.activity(), static_cast<uint32_t>(BASS_ACTIVE_STOPPED)) << "ended";
    EXPECT_EQ(steady.positionFrames(), steady.lengthFrames());
}

TEST(EngineDecoderChoice, DamagedMpegAudioDecodesToAnEndOrIsRefused) {
    // Bytes overwritten throughout (frame headers and side information included), and the file
    // cut in the middle of a frame: each decoder either refuses the file or decodes it to an
    // end without reading out of bounds (the sanitizer builds check that) and without hanging.
    const auto original = readFile(fixture("noise-44k1-stereo-192k.mp3"));
    ASSERT_GT(original.size(), 20000u);
    uint32_t seed = 12345;
    auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
    int decodedByMpg123 = 0;
    for (int variant = 0; variant < 6; ++variant) {
        auto bytes = original;
        const size_t stride = 37 + static_cast<size_t>(variant) * 53;
        for (size_t i = 600 + static_cast<size_t>(variant); i < bytes.size(); i += stride) {
            bytes[i] = static_cast<uint8_t>(next() >> 24);
        }
        bytes.resize(bytes.size() - 313 * static_cast<size_t>(variant + 1));
        const std::string path = fixture("damaged-" + std::to_string(variant) + ".mp3");
        writeFile(path, bytes);
        for (DecoderChoice choice : {DecoderChoice::ByContent, DecoderChoice::Ffmpeg}) {
            Source source;
            source.path = path;
            int error = 0;
            auto d = tarvo::engine::openDecoder(source, error, choice);
            if (!d) {
                EXPECT_NE(error, BASS_OK);
                continue;
            }
            const auto all = decodeAll(*d);
            decodedByMpg123 += std::string(d->library()) == "mpg123";
            // Damage costs samples, never adds more than the undamaged file holds (plus a frame).
            EXPECT_LE(all.size() / 2, 5u * 44100 + 1152) << path << " " << d->library();
            EXPECT_TRUE(d->seek(d->length() / 2)) << path;
            decodeAll(*d);
        }
    }
    EXPECT_GT(decodedByMpg123, 0) << "some damaged files are libmpg123's to decode";
}
