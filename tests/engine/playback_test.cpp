// Playing on the silent device: real-time positions, transport, seeking, volume, spectrum, end.
#include "EngineTestSupport.h"

#include <algorithm>
#include <cmath>

using namespace tarvo::enginetest;
using Clock = std::chrono::steady_clock;

namespace {

double seconds(HSTREAM s) {
    return BASS_ChannelBytes2Seconds(s, BASS_ChannelGetPosition(s));
}

// Asks for the last frames heard as interleaved 16-bit samples: 1024 stereo frames are 2048
// samples, 4096 bytes. If fewer bytes come back, the EXPECT records it and the rest of the vector
// stays zero.
std::vector<int16_t> audible(HSTREAM s, size_t frames, int channels) {
    std::vector<int16_t> pcm(frames * channels);
    const DWORD got = BASS_ChannelGetData(s, pcm.data(), static_cast<DWORD>(pcm.size() * 2));
    EXPECT_EQ(got, pcm.size() * 2);
    return pcm;
}

// Largest absolute sample, scaled so full scale is 1.0. The absolute value is taken as int so that
// -32768 does not overflow int16_t.
double peak(const std::vector<int16_t>& pcm) {
    int m = 0;
    for (int16_t v : pcm)
        m = std::max(m, std::abs(static_cast<int>(v)));
    return m / 32768.0;
}

/** Pauses and waits until the device has played out what it was given. */
void pauseAndSettle(HSTREAM s) {
    // A failed pause ends only this helper; the calling test carries on, with the failure
    // recorded.
    ASSERT_TRUE(BASS_ChannelPause(s));
    // Sixty milliseconds is about five times that latency, so the paused position is final when
    // this returns.
    sleepMs(60); // the silent device's latency is 512 frames, 12 ms
}

} // namespace

// Adds nothing to EngineTest; it only gives these tests their own suite name.
class EnginePlayback : public EngineTest {};

TEST_F(EnginePlayback, PositionAdvancesInRealTime) {
    const HSTREAM s = open("sine440-44k1-stereo-s16.wav");
    ASSERT_NE(s, 0u);
    EXPECT_EQ(BASS_ChannelGetPosition(s), 0u);
    EXPECT_EQ(BASS_ChannelIsActive(s), static_cast<DWORD>(BASS_ACTIVE_STOPPED));
    const auto start = Clock::now();
    ASSERT_TRUE(BASS_ChannelPlay(s, TRUE));
    EXPECT_EQ(BASS_ChannelIsActive(s), static_cast<DWORD>(BASS_ACTIVE_PLAYING));
    QWORD last = 0;
    for (int i = 0; i < 5; ++i) {
        sleepMs(80);
        // Reading the clock before and after the position brackets the read, so a slow call widens
        // the window instead of failing the test.
        const double before = std::chrono::duration<double>(Clock::now() - start).count();
        const QWORD pos = BASS_ChannelGetPosition(s);
        const double after = std::chrono::duration<double>(Clock::now() - start).count();
        EXPECT_GE(pos, last) << "never backwards";
        // Four bytes are one stereo 16-bit frame, so a position that is not a multiple of 4 would
        // sit inside a frame.
        EXPECT_EQ(pos % 4, 0u) << "whole sample frames";
        const double t = BASS_ChannelBytes2Seconds(s, pos);
        // The audible position trails the wall clock by the device latency and a buffer.
        EXPECT_LE(t, after + 0.005);
        EXPECT_GE(t, before - 0.15); // generous: the test may share a loaded machine
        last = pos;
    }
}

TEST_F(EnginePlayback, ThePositionHoldsFromTheMomentPauseReturns) {
    const HSTREAM s = open("sine440-44k1-stereo-s16.wav");
    ASSERT_NE(s, 0u);
    ASSERT_TRUE(BASS_ChannelPlay(s, TRUE));
    sleepMs(250);
    ASSERT_TRUE(BASS_ChannelPause(s));
    // Read at once after Pause returns: the 60 ms wait then shows that nothing queued in the
    // device moves it further.
    const QWORD paused = BASS_ChannelGetPosition(s);
    sleepMs(60); // longer than the device latency: what it still held has been played out
    EXPECT_EQ(BASS_ChannelGetPosition(s), paused);
    // A stop after playing holds the same way.
    ASSERT_TRUE(BASS_ChannelPlay(s, FALSE));
    const QWORD resumed = BASS_ChannelGetPosition(s);
    EXPECT_GE(resumed, paused);
    // The slack is 1024 frames, about 23 ms at 44.1 kHz.
    EXPECT_LE(resumed, paused + 4 * 1024) << "resumes from the paused position";
    sleepMs(100);
    ASSERT_TRUE(BASS_ChannelStop(s));
    const QWORD stopped = BASS_ChannelGetPosition(s);
    sleepMs(60);
    EXPECT_EQ(BASS_ChannelGetPosition(s), stopped);
    // A seek while paused is reported at once, and holds.
    ASSERT_TRUE(BASS_ChannelPlay(s, FALSE));
    sleepMs(50);
    ASSERT_TRUE(BASS_ChannelPause(s));
    // 44100 * 4 = 176400 bytes, exactly 1.0 s of this file.
    ASSERT_TRUE(BASS_ChannelSetPosition(s, 44100 * 4));
    EXPECT_EQ(BASS_ChannelGetPosition(s), QWORD(44100 * 4));
    sleepMs(60);
    EXPECT_EQ(BASS_ChannelGetPosition(s), QWORD(44100 * 4));
}

TEST_F(EnginePlayback, PauseResumesWhereItPausedRestartStartsAtZeroStopStops) {
    const HSTREAM s = open("sine440-44k1-stereo-s16.wav");
    ASSERT_NE(s, 0u);
    ASSERT_TRUE(BASS_ChannelPlay(s, TRUE));
    sleepMs(250);
    pauseAndSettle(s);
    EXPECT_EQ(BASS_ChannelIsActive(s), static_cast<DWORD>(BASS_ACTIVE_PAUSED));
    const QWORD paused = BASS_ChannelGetPosition(s);
    // After 250 ms of play, 0.15 s leaves up to 100 ms for the start to lag.
    EXPECT_GT(BASS_ChannelBytes2Seconds(s, paused), 0.15);
    sleepMs(150);
    EXPECT_EQ(BASS_ChannelGetPosition(s), paused) << "paused: the position holds";
    EXPECT_FALSE(BASS_ChannelPause(s));
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_NOPAUSE);

    ASSERT_TRUE(BASS_ChannelPlay(s, FALSE)); // resume
    sleepMs(150);
    const double resumed = seconds(s);
    // After 150 ms of play since the resume, the window of 0.05 to 0.17 s past the paused point
    // allows 100 ms of lag and 20 ms of rounding.
    EXPECT_GT(resumed, BASS_ChannelBytes2Seconds(s, paused) + 0.05);
    EXPECT_LT(resumed, BASS_ChannelBytes2Seconds(s, paused) + 0.17);

    ASSERT_TRUE(BASS_ChannelPlay(s, TRUE)); // restart
    // A restart reads near zero at once; 100 ms later it is still under 0.14 s.
    EXPECT_LT(seconds(s), 0.03);
    sleepMs(100);
    EXPECT_LT(seconds(s), 0.14);

    ASSERT_TRUE(BASS_ChannelStop(s));
    EXPECT_EQ(BASS_ChannelIsActive(s), static_cast<DWORD>(BASS_ACTIVE_STOPPED));
    // Waits out the device latency first, so the position taken next is final.
    sleepMs(60);
    const QWORD stopped = BASS_ChannelGetPosition(s);
    sleepMs(100);
    EXPECT_EQ(BASS_ChannelGetPosition(s), stopped);
    ASSERT_TRUE(BASS_ChannelPlay(s, FALSE)); // goes on from where it stopped
    sleepMs(60);
    EXPECT_GE(BASS_ChannelGetPosition(s), stopped);
}

TEST_F(EnginePlayback, EndMakesTheStreamInactiveAtItsLength) {
    for (const char* name : {"sine440-44k1-stereo-s16.wav", "sine440-44k1-stereo-128k.mp3"}) {
        const HSTREAM s = open(name);
        ASSERT_NE(s, 0u);
        const QWORD length = BASS_ChannelGetLength(s);
        // 44100 / 10 divides evenly: 4410 frames, 17640 bytes, 0.1 s. The MP3 fixture is also
        // taken as 44.1 kHz stereo 16-bit.
        ASSERT_TRUE(BASS_ChannelSetPosition(s, length - 44100 / 10 * 4)); // 0.1 s before the end
        ASSERT_TRUE(BASS_ChannelPlay(s, FALSE));
        // One second is ten times the remaining 0.1 s of audio.
        EXPECT_TRUE(waitFor(1000, [&] { return BASS_ChannelIsActive(s) == BASS_ACTIVE_STOPPED; }))
            << name;
        EXPECT_EQ(BASS_ChannelGetPosition(s), length) << name;
        // Playing again (not a restart) starts over from the beginning.
        ASSERT_TRUE(BASS_ChannelPlay(s, FALSE));
        sleepMs(50);
        EXPECT_LT(seconds(s), 0.2);
        BASS_StreamFree(s);
    }
}

TEST_F(EnginePlayback, SeekIsSampleAccurateForWavAndFlac) {
    // Both the WAV and the FLAC are checked against the WAV's decoding, so the FLAC must hold the
    // same samples.
    const std::vector<int16_t> reference = ffmpegDecode(fixture("noise-44k1-stereo.wav"));
    ASSERT_EQ(reference.size(), 5u * 44100 * 2);
    for (const char* name : {"noise-44k1-stereo.wav", "noise-44k1-stereo.flac"}) {
        const HSTREAM s = open(name);
        ASSERT_NE(s, 0u);
        for (QWORD frame : {12345u, 100001u, 177777u}) {
            // For example 12345 * 4 + 3 = 49383 bytes, which must come back as 49380.
            ASSERT_TRUE(BASS_ChannelSetPosition(s, frame * 4 + 3)); // rounded down to the frame
            EXPECT_EQ(BASS_ChannelGetPosition(s), frame * 4) << "the new position at once";
            ASSERT_TRUE(BASS_ChannelPlay(s, FALSE));
            // Half the engine's record of what was heard: as likely as not it runs across the
            // record's end, where reading starts over at its beginning.
            constexpr QWORD kHeard = 16384;
            ASSERT_TRUE(waitFor(
                3000, [&] { return BASS_ChannelGetPosition(s) / 4 > frame + kHeard + 1024; }));
            pauseAndSettle(s);
            const QWORD pos = BASS_ChannelGetPosition(s) / 4;
            ASSERT_GT(pos, frame + kHeard);
            // The frames heard last end at the audible position: compare with the file.
            const auto heard = audible(s, kHeard, 2);
            // Frames become sample indices by doubling, as samples are interleaved: pos 30000
            // gives samples 27232 up to 60000.
            const std::vector<int16_t> expected(reference.begin() +
                                                    static_cast<long>((pos - kHeard) * 2),
                                                reference.begin() + static_cast<long>(pos * 2));
            EXPECT_EQ(heard, expected) << name << " after a seek to frame " << frame;
        }
    }
}

// An MPEG-1 Layer III frame holds 1152 samples per channel, which bounds both the shift search and
// the tolerance.
TEST_F(EnginePlayback, SeekInMp3IsWithinOneFrame) {
    const std::vector<int16_t> reference = ffmpegDecode(fixture("noise-44k1-stereo-192k.mp3"));
    const HSTREAM s = open("noise-44k1-stereo-192k.mp3");
    ASSERT_NE(s, 0u);
    for (QWORD frame : {20000u, 123457u}) {
        ASSERT_TRUE(BASS_ChannelSetPosition(s, frame * 4));
        ASSERT_TRUE(BASS_ChannelPlay(s, FALSE));
        ASSERT_TRUE(waitFor(2000, [&] { return BASS_ChannelGetPosition(s) / 4 > frame + 2048; }));
        pauseAndSettle(s);
        const QWORD pos = BASS_ChannelGetPosition(s) / 4;
        const auto heard = audible(s, 1024, 2);
        // Where in the continuously decoded file do the heard samples fit best?
        long bestShift = 0;
        double bestErr = 1e300;
        for (long shift = -1152; shift <= 1152; ++shift) {
            // The 1024 heard frames end at pos. Shifting their start by up to one MP3 frame each
            // way finds the best alignment. For frame 20000, pos is above 22048, so at stays
            // positive.
            const long at = static_cast<long>(pos) - 1024 + shift;
            double err = 0;
            for (size_t i = 0; i < heard.size(); ++i) {
                const double d = heard[i] - reference[static_cast<size_t>(at * 2) + i];
                err += d * d;
            }
            if (err < bestErr) {
                bestErr = err;
                bestShift = shift;
            }
        }
        double energy = 0;
        for (int16_t v : heard)
            energy += static_cast<double>(v) * v;
        EXPECT_LE(std::abs(bestShift), 1152) << "frame " << frame;
        // A squared error under 1% of the heard energy is a match about 20 dB below the signal.
        EXPECT_LT(bestErr, energy * 0.01) << "the heard samples are the file's, frame " << frame;
    }
}

TEST_F(EnginePlayback, SeekWhilePlayingGoesOnFromThere) {
    const HSTREAM s = open("sine440-44k1-stereo-s16.wav");
    ASSERT_NE(s, 0u);
    ASSERT_TRUE(BASS_ChannelPlay(s, TRUE));
    sleepMs(100);
    const auto sought = Clock::now();
    ASSERT_TRUE(BASS_ChannelSetPosition(s, 44100 * 4)); // 1.0 s
    // The seek is reported within 1 ms, before any new audio has been heard.
    EXPECT_NEAR(seconds(s), 1.0, 0.001);
    sleepMs(120);
    const double at = seconds(s);
    const double elapsed = std::chrono::duration<double>(Clock::now() - sought).count();
    // After 120 ms of play, 1.01 s allows up to 110 ms of lag.
    EXPECT_GT(at, 1.01);
    EXPECT_LE(at, 1.0 + elapsed + 0.005) << "never ahead of the clock since the seek";
    EXPECT_EQ(BASS_ChannelIsActive(s), static_cast<DWORD>(BASS_ACTIVE_PLAYING));
}

TEST_F(EnginePlayback, VolumeScalesTheSamples) {
    const HSTREAM s = open("sine1k-6dBFS-44k1-stereo-s16.wav"); // amplitude 0.5
    ASSERT_NE(s, 0u);
    ASSERT_TRUE(BASS_ChannelPlay(s, TRUE));
    sleepMs(100);
    EXPECT_NEAR(peak(audible(s, 1024, 2)), 0.5, 0.01);
    for (int volume : {50, 20, 0, 100}) {
        // The third argument is the volume on a 0 to 100 scale, as the expected peak of 0.5 *
        // volume / 100 shows.
        ASSERT_TRUE(BASS_ChannelSetAttributes(s, 0, volume, 0));
        DWORD back = 0;
        // Null pointers leave the other attributes unread.
        ASSERT_TRUE(BASS_ChannelGetAttributes(s, nullptr, &back, nullptr));
        EXPECT_EQ(back, static_cast<DWORD>(volume));
        // Past the ramp (20 ms) and the latency, the samples heard are scaled.
        const double expected = 0.5 * volume / 100.0;
        EXPECT_TRUE(
            waitFor(1000, [&] { return std::abs(peak(audible(s, 1024, 2)) - expected) < 0.01; }))
            << "volume " << volume << ": peak " << peak(audible(s, 1024, 2));
    }
}

TEST_F(EnginePlayback, VolumeChangesAreRampedNotStepped) {
    const HSTREAM s = open("sine1k-6dBFS-44k1-stereo-s16.wav");
    ASSERT_NE(s, 0u);
    ASSERT_TRUE(BASS_ChannelPlay(s, TRUE));
    sleepMs(80);
    ASSERT_TRUE(BASS_ChannelSetAttributes(s, 0, 0, 0));
    sleepMs(100);
    // The 4096 frames heard last hold the fade: peaks per 1 ms cycle fall by small steps.
    const auto pcm = audible(s, 8192, 2);
    std::vector<double> cyclePeaks;
    // Forty-four frames are about one cycle of 1 kHz at 44.1 kHz (44.1 frames). This gives 186
    // windows over 8184 frames; the last 8 frames are dropped.
    for (size_t c = 0; c + 44 <= 8192; c += 44) {
        int m = 0;
        for (size_t i = c; i < c + 44; ++i)
            m = std::max(m, std::abs(static_cast<int>(pcm[2 * i])));
        cyclePeaks.push_back(m / 32768.0);
    }
    double biggestDrop = 0;
    bool sawMiddle = false;
    for (size_t i = 1; i < cyclePeaks.size(); ++i) {
        biggestDrop = std::max(biggestDrop, cyclePeaks[i - 1] - cyclePeaks[i]);
        // Between 0.1 and 0.4 is clearly neither the starting level of 0.5 nor silence.
        sawMiddle |= cyclePeaks[i] > 0.1 && cyclePeaks[i] < 0.4;
    }
    EXPECT_TRUE(sawMiddle) << "the fade passes through intermediate levels";
    // Steps under 0.1 per cycle mean that fading from 0.5 takes more than five cycles, about 5 ms.
    EXPECT_LT(biggestDrop, 0.1) << "no step from 0.5 to 0 within one cycle";
}

TEST_F(EnginePlayback, SpectrumOfA1kHzSinePeaksAtBin23WithItsAmplitude) {
    for (const char* name :
         {"sine1k-6dBFS-44k1-stereo-s16.wav", "sine1k-6dBFS-44k1-stereo-128k.mp3"}) {
        const HSTREAM s = open(name);
        ASSERT_NE(s, 0u);
        ASSERT_TRUE(BASS_ChannelPlay(s, TRUE));
        sleepMs(100);
        float fft[512];
        // 1024 points give 512 float bins, 2048 bytes. Bins are 44100 / 1024, about 43.07 Hz,
        // wide, so 1 kHz falls at 23.2, in bin 23.
        ASSERT_EQ(BASS_ChannelGetData(s, fft, BASS_DATA_FFT1024), 2048u);
        const auto peakBin = std::max_element(fft, fft + 512) - fft;
        EXPECT_EQ(peakBin, 23) << name;
        EXPECT_NEAR(fft[23], 0.5, 0.05) << name << ": a sine of amplitude 0.5 reads about 0.5";
        // Bin 100 is near 4.3 kHz, far from the tone, and should hold almost nothing.
        EXPECT_LT(fft[100], 0.01) << name;
        float small[256];
        // 512 points give 256 bins of about 86.1 Hz; 1 kHz falls at 11.6, so leakage may put the
        // peak in bin 11 or 12.
        ASSERT_EQ(BASS_ChannelGetData(s, small, BASS_DATA_FFT512), 1024u);
        const auto smallPeak = std::max_element(small, small + 256) - small;
        EXPECT_TRUE(smallPeak == 11 || smallPeak == 12) << smallPeak;
        BASS_StreamFree(s);
    }
}

TEST_F(EnginePlayback, SpectrumWhenPausedStoppedOrNeverPlayed) {
    const HSTREAM tone = open("sine1k-6dBFS-44k1-stereo-s16.wav");
    const HSTREAM quiet = open("sine440-44k1-stereo-s16.wav");
    ASSERT_NE(tone, 0u);
    ASSERT_NE(quiet, 0u);
    float fft[512];
    // Never played: silence, never another stream's samples.
    ASSERT_TRUE(BASS_ChannelPlay(tone, TRUE));
    sleepMs(100);
    // The quiet stream is read while the other one plays, so a non-zero spectrum would mean
    // samples from another stream.
    ASSERT_EQ(BASS_ChannelGetData(quiet, fft, BASS_DATA_FFT1024), 2048u);
    EXPECT_EQ(*std::max_element(fft, fft + 512), 0.0f);
    // Paused: the last samples heard, again and again.
    pauseAndSettle(tone);
    ASSERT_EQ(BASS_ChannelGetData(tone, fft, BASS_DATA_FFT1024), 2048u);
    EXPECT_NEAR(fft[23], 0.5, 0.05);
    float again[512];
    sleepMs(50);
    ASSERT_EQ(BASS_ChannelGetData(tone, again, BASS_DATA_FFT1024), 2048u);
    // Identical arrays show that the same window of samples is reused while paused.
    EXPECT_TRUE(std::equal(fft, fft + 512, again));
    // Stopped: still the last samples heard.
    ASSERT_TRUE(BASS_ChannelStop(tone));
    // No settle wait: the spectrum is read right after the stop returns.
    ASSERT_EQ(BASS_ChannelGetData(tone, fft, BASS_DATA_FFT1024), 2048u);
    EXPECT_NEAR(fft[23], 0.5, 0.05);
}

TEST_F(EnginePlayback, SeekLatencyIsShort) {
    const HSTREAM s = open("noise-44k1-stereo.wav");
    ASSERT_NE(s, 0u);
    ASSERT_TRUE(BASS_ChannelPlay(s, TRUE));
    sleepMs(50);
    const auto start = Clock::now();
    // 3 * 176400 bytes is 3.0 s into the file.
    ASSERT_TRUE(BASS_ChannelSetPosition(s, 3 * 176400));
    // The position reads the target until the new samples are heard, then moves on.
    ASSERT_TRUE(waitFor(500, [&] { return BASS_ChannelGetPosition(s) > 3u * 176400; }));
    const double latency = std::chrono::duration<double>(Clock::now() - start).count();
    // Records the measured latency in the test's result output.
    RecordProperty("seek_to_audible_ms", std::to_string(latency * 1000));
    EXPECT_LT(latency, 0.25)
        << "generous bound for loaded test machines; the benchmark measures it";
}

TEST_F(EnginePlayback, SampleDataLengthsAndAvailability) {
    const HSTREAM s = open("sine440-22k05-mono.wav"); // 2 bytes per frame
    ASSERT_NE(s, 0u);
    // With a null buffer this returns the byte count that can be read, not samples.
    const DWORD available = BASS_ChannelGetData(s, nullptr, BASS_DATA_AVAILABLE);
    EXPECT_GT(available, 4096u);
    // Filled with 1 so that zeros written by the engine can be told from untouched memory;
    // available / 2 + 100 samples hold available + 200 bytes.
    std::vector<int16_t> pcm(available / 2 + 100, 1);
    // Odd byte counts give whole frames; more than available gives what is available.
    EXPECT_EQ(BASS_ChannelGetData(s, pcm.data(), 101), 100u);
    EXPECT_EQ(BASS_ChannelGetData(s, pcm.data(), available + 200), available);
    // Never played: silence.
    EXPECT_TRUE(
        std::all_of(pcm.begin(), pcm.begin() + available / 2, [](int16_t v) { return v == 0; }));
}
