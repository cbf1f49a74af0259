// The C interface itself: version, initialisation, handles and arguments, exports.
#include "EngineTestSupport.h"

#include <dlfcn.h>

#include <csignal>
#include <cstdlib>

using namespace tarvo::enginetest;

// The expected value packs the major version into the high 16 bits and the minor into the low 16,
// so 2.2 reads as 0x0002 and 0x0002.
TEST(EngineApi, VersionIs2_2) {
    EXPECT_EQ(BASS_GetVersion(), 0x00020002u);
}

// No BASS_Init has run, so every call below must return its failure value and report
// BASS_ERROR_INIT rather than touch a handle. Handle 1 is arbitrary, since no handle can be valid
// yet. BASS_Free and BASS_ChannelIsActive are the two calls that do not fail outright here.
TEST(EngineApi, CallsBeforeInitFailCleanly) {
    BASS_Free(); // not initialised: still fine
    EXPECT_EQ(BASS_StreamCreateFile(FALSE, fixture("sine440-44k1-stereo-s16.wav").c_str(), 0, 0, 0),
              0u);
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_INIT);
    EXPECT_FALSE(BASS_ChannelPlay(1, TRUE));
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_INIT);
    EXPECT_EQ(BASS_ChannelGetPosition(1), static_cast<QWORD>(-1));
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_INIT);
    float fft[512];
    EXPECT_EQ(BASS_ChannelGetData(1, fft, BASS_DATA_FFT1024), static_cast<DWORD>(-1));
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_INIT);
    EXPECT_FALSE(BASS_StreamFree(1));
    EXPECT_EQ(BASS_ChannelIsActive(1), static_cast<DWORD>(BASS_ACTIVE_STOPPED));
}

// A second BASS_Init is refused with BASS_ERROR_ALREADY whatever device it names. After BASS_Free
// the engine can be initialised again, and a surplus BASS_Free still returns TRUE.
TEST(EngineApi, InitTwiceFailsWithAlready) {
    ASSERT_TRUE(BASS_Init(0, 44100, 0, nullptr, nullptr));
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_OK);
    EXPECT_FALSE(BASS_Init(0, 44100, 0, nullptr, nullptr));
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_ALREADY);
    EXPECT_FALSE(BASS_Init(-1, 44100, 0, nullptr, nullptr));
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_ALREADY);
    EXPECT_TRUE(BASS_Free());
    EXPECT_TRUE(BASS_Init(0, 44100, 0, nullptr, nullptr)); // again after a free
    EXPECT_TRUE(BASS_Free());
    EXPECT_TRUE(BASS_Free());
}

// Devices 7 and -2 are outside what the engine accepts, while 12 Hz is refused as an illegal
// parameter rather than a device fault.
TEST(EngineApi, InitRejectsUnknownDeviceAndRate) {
    EXPECT_FALSE(BASS_Init(7, 44100, 0, nullptr, nullptr));
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_DEVICE);
    EXPECT_FALSE(BASS_Init(-2, 44100, 0, nullptr, nullptr));
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_DEVICE);
    EXPECT_FALSE(BASS_Init(0, 12, 0, nullptr, nullptr));
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_ILLPARAM);
}

// The failed BASS_Init sets BASS_ERROR_DEVICE on this thread only. The other thread makes a
// successful call and must read BASS_OK, and this thread's code must survive that call.
TEST(EngineApi, ErrorCodeIsPerThread) {
    EXPECT_FALSE(BASS_Init(7, 44100, 0, nullptr, nullptr));
    int other = -100;
    std::thread([&] {
        BASS_GetVersion();
        other = BASS_ErrorGetCode();
    }).join();
    EXPECT_EQ(other, BASS_OK);
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_DEVICE);
}

// Each test in this suite runs on an engine initialised on the silent device by EngineTest.
class EngineHandles : public EngineTest {};

// The three handles are zero, an unissued number and all bits set. Every entry point must return
// its own failure value and set BASS_ERROR_HANDLE, including BASS_ChannelIsActive, which also
// answers STOPPED.
TEST_F(EngineHandles, EveryEntryRejectsBadHandles) {
    for (DWORD h : {0u, 12345u, 0xFFFFFFFFu}) {
        EXPECT_FALSE(BASS_StreamFree(h));
        EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_HANDLE);
        EXPECT_FALSE(BASS_ChannelPlay(h, FALSE));
        EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_HANDLE);
        EXPECT_FALSE(BASS_ChannelPause(h));
        EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_HANDLE);
        EXPECT_FALSE(BASS_ChannelStop(h));
        EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_HANDLE);
        EXPECT_EQ(BASS_ChannelGetLength(h), static_cast<QWORD>(-1));
        EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_HANDLE);
        EXPECT_EQ(BASS_ChannelGetPosition(h), static_cast<QWORD>(-1));
        EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_HANDLE);
        EXPECT_FALSE(BASS_ChannelSetPosition(h, 0));
        EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_HANDLE);
        EXPECT_FALSE(BASS_ChannelSetAttributes(h, 0, 50, 0));
        EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_HANDLE);
        DWORD f, v;
        int p;
        EXPECT_FALSE(BASS_ChannelGetAttributes(h, &f, &v, &p));
        EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_HANDLE);
        float fft[512];
        EXPECT_EQ(BASS_ChannelGetData(h, fft, BASS_DATA_FFT1024), static_cast<DWORD>(-1));
        EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_HANDLE);
        EXPECT_EQ(BASS_ChannelIsActive(h), static_cast<DWORD>(BASS_ACTIVE_STOPPED));
        EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_HANDLE);
        EXPECT_LT(BASS_ChannelBytes2Seconds(h, 100), 0.0);
        EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_HANDLE);
    }
}

// A second free of the same handle fails. The next stream must get a different number, so that the
// stale handle `a` cannot reach stream `b`.
TEST_F(EngineHandles, FreedHandleIsInvalidAndHandlesAreNotReusedAtOnce) {
    const HSTREAM a = open("sine440-44k1-stereo-s16.wav");
    ASSERT_NE(a, 0u);
    EXPECT_TRUE(BASS_StreamFree(a));
    EXPECT_FALSE(BASS_StreamFree(a));
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_HANDLE);
    const HSTREAM b = open("sine440-44k1-stereo-s16.wav");
    ASSERT_NE(b, 0u);
    EXPECT_NE(a, b);
    EXPECT_FALSE(BASS_ChannelPlay(a, TRUE));
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_HANDLE);
}

// BASS_Free ends every stream. Until the next init, the init check answers first with
// BASS_ERROR_INIT, and after it the old handle is simply unknown.
TEST_F(EngineHandles, BassFreeInvalidatesStreams) {
    const HSTREAM a = open("sine440-44k1-stereo-s16.wav");
    ASSERT_NE(a, 0u);
    ASSERT_TRUE(BASS_ChannelPlay(a, TRUE));
    BASS_Free();
    EXPECT_FALSE(BASS_ChannelPlay(a, FALSE));
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_INIT);
    ASSERT_TRUE(BASS_Init(0, 44100, 0, nullptr, nullptr));
    EXPECT_FALSE(BASS_ChannelPlay(a, FALSE));
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_HANDLE);
}

// A null path is refused, and so is a memory block given with length 0.
TEST_F(EngineHandles, ArgumentsAreChecked) {
    const HSTREAM s = open("sine440-44k1-stereo-s16.wav");
    ASSERT_NE(s, 0u);
    EXPECT_EQ(BASS_StreamCreateFile(FALSE, nullptr, 0, 0, 0), 0u);
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_ILLPARAM);
    EXPECT_EQ(BASS_StreamCreateFile(TRUE, "abc", 0, 0, 0), 0u); // memory needs a length
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_ILLPARAM);

    // Volume 101 is above the top of the range, pan 200 is outside it, and a rate of 50 is
    // refused.
    EXPECT_FALSE(BASS_ChannelSetAttributes(s, 0, 101, 0));
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_ILLPARAM);
    EXPECT_FALSE(BASS_ChannelSetAttributes(s, 0, 50, 200));
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_ILLPARAM);
    EXPECT_FALSE(BASS_ChannelSetAttributes(s, 50, 50, 0));
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_ILLPARAM);
    DWORD vol = 0;
    // Each out-of-parameter may be null, so only the volume is read here. It must still be the
    // default of 100.
    ASSERT_TRUE(BASS_ChannelGetAttributes(s, nullptr, &vol, nullptr));
    EXPECT_EQ(vol, 100u) << "a refused call changes nothing";

    // A rate of 0, a volume of -1 and a pan of -101 are all accepted and leave that attribute as
    // it was. Pan is preset to 5 so that a read which did not write it would show.
    EXPECT_TRUE(BASS_ChannelSetAttributes(s, 0, 37, -101));
    DWORD freq = 0;
    int pan = 5;
    ASSERT_TRUE(BASS_ChannelGetAttributes(s, &freq, &vol, &pan));
    EXPECT_EQ(freq, 44100u);
    EXPECT_EQ(vol, 37u);
    EXPECT_EQ(pan, 0);
    EXPECT_TRUE(BASS_ChannelSetAttributes(s, 22050, -1, -40));
    ASSERT_TRUE(BASS_ChannelGetAttributes(s, &freq, &vol, &pan));
    EXPECT_EQ(freq, 22050u);
    EXPECT_EQ(vol, 37u);
    EXPECT_EQ(pan, -40);

    // Seeking to exactly the length, the end, is allowed, but four bytes past it gives
    // BASS_ERROR_POSITION.
    const QWORD length = BASS_ChannelGetLength(s);
    EXPECT_FALSE(BASS_ChannelSetPosition(s, length + 4));
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_POSITION);
    EXPECT_TRUE(BASS_ChannelSetPosition(s, length));

    // BASS_DATA_FFT1024 needs somewhere to write, and the flag value 0x80000003 is refused
    // outright.
    EXPECT_EQ(BASS_ChannelGetData(s, nullptr, BASS_DATA_FFT1024), static_cast<DWORD>(-1));
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_ILLPARAM);
    float buf[512];
    EXPECT_EQ(BASS_ChannelGetData(s, buf, 0x80000003u), static_cast<DWORD>(-1));
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_ILLPARAM);

    // Pause is only accepted on a playing channel.
    EXPECT_FALSE(BASS_ChannelPause(s)); // not playing
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_NOPAUSE);
    // The fixture is 44100 Hz stereo 16-bit, 44100 × 2 × 2 = 176400 bytes per second, so this is
    // exactly 1.0. A success also resets the error code to BASS_OK.
    EXPECT_DOUBLE_EQ(BASS_ChannelBytes2Seconds(s, 176400), 1.0);
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_OK);
}

// TARVO_LIBBASS_PATH comes from the build and names the engine library under test. Each listed
// name must resolve.
TEST(EngineLibrary, ExportsExactlyTheEntryPointsByName) {
    // The player resolves the entry points by name at run time, as here.
    void* lib = dlopen(TARVO_LIBBASS_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr) << dlerror();
    for (const char* name :
         {"BASS_GetVersion", "BASS_Init", "BASS_Free", "BASS_StreamCreateFile", "BASS_StreamFree",
          "BASS_ChannelPlay", "BASS_ChannelPause", "BASS_ChannelStop", "BASS_ChannelGetLength",
          "BASS_ChannelGetPosition", "BASS_ChannelSetPosition", "BASS_ChannelSetAttributes",
          "BASS_ChannelGetAttributes", "BASS_ChannelGetData", "BASS_ChannelIsActive",
          "BASS_ChannelBytes2Seconds", "BASS_ErrorGetCode"}) {
        EXPECT_NE(dlsym(lib, name), nullptr) << name;
    }
    // Nothing of the inside is visible.
    EXPECT_EQ(dlsym(lib, "_ZN5tarvo6engine6Engine8instanceEv"), nullptr);
    // Looking up the decoder symbol through the library must give the same address as the
    // process-wide lookup, so the library exports no copy of its own.
    EXPECT_EQ(dlsym(lib, "avformat_open_input"), dlsym(RTLD_DEFAULT, "avformat_open_input"));
    // The command counts defined dynamic symbols whose names do not start with BASS_, and the
    // count must be zero.
    const auto nm = runCommand(std::string("nm -D --defined-only ") + TARVO_LIBBASS_PATH +
                               " | awk '{print $3}' | grep -v '^BASS_' | grep -v '^$' | wc -l");
    EXPECT_EQ(std::string(nm.begin(), nm.end()), "0\n") << "only BASS_* symbols are exported";
    dlclose(lib);
}

// Device -1 selects SDL output, and any stderr text means SDL's output could not be opened. 8820
// bytes is 0.05 s of 44.1 kHz stereo 16-bit, reached in real time within the second.
TEST(EngineDevices, DefaultOutputPlaysThroughSdl) {
    // The test environment sets SDL_AUDIODRIVER=dummy: SDL's silent driver, in real time.
    testing::internal::CaptureStderr();
    ASSERT_TRUE(BASS_Init(-1, 44100, 0, nullptr, nullptr)) << BASS_ErrorGetCode();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "SDL's output was not found";
    const HSTREAM s =
        BASS_StreamCreateFile(FALSE, fixture("sine440-44k1-stereo-s16.wav").c_str(), 0, 0, 0);
    ASSERT_NE(s, 0u);
    ASSERT_TRUE(BASS_ChannelPlay(s, TRUE));
    EXPECT_TRUE(waitFor(1000, [&] { return BASS_ChannelGetPosition(s) > 8820; }));
    // The program's signals stay the program's: SDL installs no handler of its own.
    for (int signal : {SIGINT, SIGTERM}) {
        struct sigaction action {};
        ASSERT_EQ(sigaction(signal, nullptr, &action), 0);
        EXPECT_EQ(action.sa_handler, SIG_DFL) << "signal " << signal;
    }
    BASS_Free();
}

// The environment is changed before init, since SDL reads it when the output opens. Init must
// still succeed and fall back to silent real-time playback.
TEST(EngineDevices, MissingSoundDeviceSaysSoOnceAndPlaysSilently) {
    // An ALSA device that does not exist stands for a machine without a sound card.
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    setenv("AUDIODEV", "tarvo-no-such-device", 1);
    testing::internal::CaptureStderr();
    ASSERT_TRUE(BASS_Init(-1, 44100, 0, nullptr, nullptr)) << BASS_ErrorGetCode();
    const HSTREAM s =
        BASS_StreamCreateFile(FALSE, fixture("sine440-44k1-stereo-s16.wav").c_str(), 0, 0, 0);
    ASSERT_NE(s, 0u);
    ASSERT_TRUE(BASS_ChannelPlay(s, TRUE));
    EXPECT_TRUE(waitFor(1000, [&] { return BASS_ChannelGetPosition(s) > 8820; }))
        << "the silent fallback still plays in real time";
    // A second init and free follow within the same capture, so the test can check that the
    // missing-device notice appears once across both.
    BASS_Free();
    ASSERT_TRUE(BASS_Init(-1, 44100, 0, nullptr, nullptr));
    BASS_Free();
    const std::string err = testing::internal::GetCapturedStderr();
    // The environment is restored before the checks below, so later tests get the dummy driver
    // back.
    unsetenv("AUDIODEV");
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    EXPECT_NE(err.find("no sound device"), std::string::npos) << err;
    // The captured text must hold exactly one newline, that is, a single line.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << "exactly one line:\n" << err;
}

// While nothing plays the engine lets its output go and its own threads rest, so a paused
// player costs no wake-ups; a play takes the output again and goes on where it paused.
class EngineIdle : public testing::TestWithParam<int> {};

// Runs for both the silent device (0) and SDL (-1), the values given below.
TEST_P(EngineIdle, PausedEngineRestsAndPlayGoesOnWhereItPaused) {
    // A sanitizer's runtime starts its helper thread with the first thread created: make that
    // happen before the threads to watch are told apart from the rest.
    std::thread([] {}).join();
    // This snapshot is taken before init, so any thread absent from it belongs to the engine.
    const auto before = contextSwitchesByThread(); // the test's and the runtime's threads
    ASSERT_TRUE(BASS_Init(GetParam(), 44100, 0, nullptr, nullptr)) << BASS_ErrorGetCode();
    const HSTREAM s =
        BASS_StreamCreateFile(FALSE, fixture("sine440-44k1-stereo-s16.wav").c_str(), 0, 0, 0);
    ASSERT_NE(s, 0u);
    ASSERT_TRUE(BASS_ChannelPlay(s, TRUE));
    sleepMs(200);
    // After 200 ms of playing, the count includes the output thread.
    const int playingThreads = threadCount();
    ASSERT_TRUE(BASS_ChannelPause(s));
    sleepMs(1600); // let go after about a second of silence
    // 1600 ms leaves room past the roughly one second of silence after which the output is
    // released. Exactly one thread must have gone.
    EXPECT_EQ(threadCount(), playingThreads - 1) << "the output's thread has ended";

    const QWORD paused = BASS_ChannelGetPosition(s);
    const auto restStart = contextSwitchesByThread();
    sleepMs(500);
    long woken = 0;
    // Only threads that are new since `before` and already alive at `restStart` are summed. At
    // most one context switch in total is tolerated across 500 ms of pause.
    for (const auto& [thread, switches] : contextSwitchesByThread()) {
        if (before.count(thread) == 0 && restStart.count(thread) != 0) {
            woken += switches - restStart.at(thread);
        }
    }
    EXPECT_LE(woken, 1) << "the engine's threads woke while nothing played";
    EXPECT_EQ(BASS_ChannelGetPosition(s), paused);

    // Play with FALSE resumes instead of restarting. The output thread must be back by the time
    // the call returns.
    ASSERT_TRUE(BASS_ChannelPlay(s, FALSE));
    EXPECT_EQ(threadCount(), playingThreads) << "the output is back";
    sleepMs(150);
    // The position is unsigned, so a restart from zero would wrap the difference to a huge value.
    // 150 ms of playing must land between 0.05 and 0.25 s onward.
    const double onwards = BASS_ChannelBytes2Seconds(s, BASS_ChannelGetPosition(s) - paused);
    EXPECT_GT(onwards, 0.05);
    EXPECT_LT(onwards, 0.25);
    BASS_Free();
}

// Parameters 0 and -1 are the silent device and SDL's default output.
INSTANTIATE_TEST_SUITE_P(SilentAndSdl, EngineIdle, testing::Values(0, -1));
