// SDL2 stays out of a process that plays on the silent device or through the session's
// PulseAudio server (and so does libpulse), and comes in when the engine plays through SDL;
// without libbass-sdl.so beside the engine, the default output says so once and keeps time
// silently. A program of its own, run with a private PulseAudio server
// (tests/run-with-pulse.sh): whatever another test opened first would already have mapped SDL2.
#include "EngineTestSupport.h"

#include <algorithm>
#include <cstdlib>

using namespace tarvo::enginetest;

namespace {

constexpr const char* kSdl = "libSDL2-2.0.so";
constexpr const char* kSdlOutput = "libbass-sdl.so";

} // namespace

// First in the file: in a run of the whole program nothing has mapped SDL2 yet.
TEST(EngineLazySdl, WithoutTheSdlOutputTheDefaultDeviceSaysSoOnceAndKeepsTimeSilently) {
    LoneEngine alone(TARVO_LIBBASS_PATH);
    ASSERT_TRUE(alone.loaded());
    setenv("SDL_AUDIODRIVER", "dummy", 1); // a driver only SDL offers
    testing::internal::CaptureStderr();
    ASSERT_TRUE(alone.init(-1, 44100, 0, nullptr, nullptr)) << alone.errorCode();
    // MPEG audio: the lone engine has no FFmpeg either.
    const HSTREAM s = alone.create(FALSE, fixture("sine440-44k1-stereo-128k.mp3").c_str(), 0, 0, 0);
    ASSERT_NE(s, 0u) << alone.errorCode();
    ASSERT_TRUE(alone.play(s, TRUE));
    const auto start = std::chrono::steady_clock::now();
    sleepMs(600);
    const double seconds = static_cast<double>(alone.position(s)) / (44100 * 4);
    const double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_NEAR(seconds, elapsed, 0.1) << "the silent device keeps time";
    alone.freeAll();
    ASSERT_TRUE(alone.init(-1, 44100, 0, nullptr, nullptr));
    alone.freeAll();
    const std::string err = testing::internal::GetCapturedStderr();
    unsetenv("SDL_AUDIODRIVER");
    EXPECT_NE(err.find(kSdlOutput), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << "said once:\n" << err;
    EXPECT_FALSE(isMapped(kSdl));
}

TEST(EngineLazySdl, SilentDeviceAndSoundServerLeaveSdlUnmappedOtherDriversMapIt) {
    if (!std::getenv("PULSE_SERVER")) {
        GTEST_SKIP() << "needs a private sound server (tests/run-with-pulse.sh)";
    }
    unsetenv("SDL_AUDIODRIVER");
    ASSERT_TRUE(BASS_Init(0, 44100, 0, nullptr, nullptr)) << BASS_ErrorGetCode();
    EXPECT_TRUE(playBriefly("sine440-44k1-stereo-s16.wav"));
    BASS_Free();
    EXPECT_FALSE(isMapped(kSdl)) << "mapped by the silent device";

    ASSERT_TRUE(BASS_Init(-1, 44100, 0, nullptr, nullptr)) << BASS_ErrorGetCode();
    EXPECT_TRUE(hasThreadNamed("libbass audio")) << "the output is not the sound server's";
    // An idle null sink may start a new stream up to two seconds late.
    EXPECT_TRUE(playBriefly("sine440-44k1-stereo-s16.wav", 4000));
    EXPECT_FALSE(isMapped("libpulse")) << "the engine speaks to the server itself";
    BASS_Free();
    EXPECT_FALSE(isMapped(kSdl)) << "mapped by the sound server's output";
    EXPECT_FALSE(isMapped(kSdlOutput));

    setenv("SDL_AUDIODRIVER", "dummy", 1);
    testing::internal::CaptureStderr();
    ASSERT_TRUE(BASS_Init(-1, 44100, 0, nullptr, nullptr)) << BASS_ErrorGetCode();
    EXPECT_TRUE(playBriefly("sine440-44k1-stereo-s16.wav"));
    EXPECT_TRUE(isMapped(kSdlOutput));
    EXPECT_TRUE(isMapped(kSdl));
    BASS_Free();
    unsetenv("SDL_AUDIODRIVER");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "SDL's dummy driver is a device";
}
