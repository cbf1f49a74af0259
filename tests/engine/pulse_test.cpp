// The engine's default output through a real sound server (run by tests/run-with-pulse.sh: a
// private PulseAudio with one null sink). The server's null sink is recorded through its
// monitor while a file plays, pauses, resumes and seeks: what the server plays must be the
// file's own frames, and a pause or a seek must be heard at once although the server keeps a
// queue of a third of a second.
#include "EngineTestSupport.h"
#include "bass.h"

#include <gtest/gtest.h>
#include <pulse/error.h>
#include <pulse/simple.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

using tarvo::enginetest::hasThreadNamed;

namespace {

constexpr int kRate = 44100;
// Every frame of the test file says which frame it is: the left channel counts frames modulo
// kLow, the right one counts whole kLow-frame blocks, both in steps of kStep so that the
// server's float-to-16-bit rounding (off by one at most) cannot blur the count.
constexpr int kStep = 4;
constexpr int64_t kLow = 16384;
// How late a pause or a seek may be heard.
constexpr int64_t kTolerance = kRate * 50 / 1000;
// How far a resume may land off the point where the sound stopped: the pause's die-away and
// the resume's fade-in (5 ms each) count no frames, and the server's timing report at the pause
// may be off by a few milliseconds on a loaded machine. A resume that lost or replayed the
// dropped queue would be hundreds of milliseconds off.
constexpr int64_t kResumeTolerance = kRate * 25 / 1000;
// Runs of counting frames shorter than this are fades (start, resume, seek), not playing.
constexpr size_t kShortestRun = 2000;

int16_t counterSample(int64_t value) {
    return static_cast<int16_t>(value * kStep - 32768);
}

/** The frame a recorded frame says it is; -1 for silence. */
int64_t frameOf(int16_t left, int16_t right) {
    if (left == 0 && right == 0) {
        return -1;
    }
    const auto low = std::lround((left + 32768.0) / kStep);
    const auto high = std::lround((right + 32768.0) / kStep);
    return high * kLow + low;
}

void writeCounterWav(const std::string& path, int64_t frames) {
    std::vector<int16_t> samples(static_cast<size_t>(frames) * 2);
    for (int64_t f = 0; f < frames; ++f) {
        samples[static_cast<size_t>(f) * 2] = counterSample(f % kLow);
        samples[static_cast<size_t>(f) * 2 + 1] = counterSample(f / kLow);
    }
    const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::ofstream out(path, std::ios::binary);
    const auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    const auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1); // PCM
    u16(2);
    u32(kRate);
    u32(kRate * 4);
    u16(4);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    out.write(reinterpret_cast<const char*>(samples.data()), dataBytes);
}

/** Records what the null sink plays, on a thread of its own, until stopped. */
class MonitorRecorder {
  public:
    bool start(std::string& error) {
        const pa_sample_spec spec{PA_SAMPLE_S16LE, kRate, 2};
        pa_buffer_attr attr{};
        attr.maxlength = static_cast<uint32_t>(-1);
        attr.fragsize = kRate / 100 * 4; // 10 ms
        int code = 0;
        pa_ = pa_simple_new(nullptr, "engine test", PA_STREAM_RECORD, "figures_null.monitor",
                            "monitor", &spec, nullptr, &attr, &code);
        if (!pa_) {
            error = pa_strerror(code);
            return false;
        }
        thread_ = std::thread([this] {
            std::vector<int16_t> chunk(kRate / 100 * 2);
            while (!stop_.load()) {
                int code = 0;
                if (pa_simple_read(pa_, chunk.data(), chunk.size() * 2, &code) < 0) {
                    return;
                }
                frames_.insert(frames_.end(), chunk.begin(), chunk.end());
            }
        });
        return true;
    }
    /** The recorded frames, by the frame each says it is (-1: silence). */
    std::vector<int64_t> stop() {
        stop_.store(true);
        if (thread_.joinable()) {
            thread_.join();
        }
        if (pa_) {
            pa_simple_free(pa_);
            pa_ = nullptr;
        }
        std::vector<int64_t> said;
        for (size_t i = 0; i + 1 < frames_.size(); i += 2) {
            said.push_back(frameOf(frames_[i], frames_[i + 1]));
        }
        return said;
    }
    ~MonitorRecorder() { stop(); }

  private:
    pa_simple* pa_ = nullptr;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::vector<int16_t> frames_;
};

struct HeardRun {
    int64_t first, last; // frames of the file, as heard in order
};

/** The stretches in which the recording counts on frame by frame. */
std::vector<HeardRun> countingRuns(const std::vector<int64_t>& said) {
    std::vector<HeardRun> runs;
    size_t begin = 0;
    for (size_t i = 1; i <= said.size(); ++i) {
        if (i < said.size() && said[i] >= 0 && said[i] == said[i - 1] + 1) {
            continue;
        }
        if (i - begin >= kShortestRun && said[begin] >= 0) {
            runs.push_back({said[begin], said[i - 1]});
        }
        begin = i;
    }
    return runs;
}

int64_t positionFrames(HSTREAM stream) {
    return static_cast<int64_t>(BASS_ChannelGetPosition(stream)) / 4;
}

void sleepMs(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

TEST(EnginePulse, TheServerPlaysTheFilesFramesAndHearsPausesAndSeeksAtOnce) {
    if (!std::getenv("PULSE_SERVER")) {
        GTEST_SKIP() << "needs a private sound server (tests/run-with-pulse.sh)";
    }
    const std::string file = std::filesystem::temp_directory_path() /
                             ("tarvo-counter-" + std::to_string(getpid()) + ".wav");
    writeCounterWav(file, 12 * kRate);

    // An idle null sink renders up to two seconds ahead; the recorder's short blocks take over
    // once that has played, and from then on a new stream is read at once.
    MonitorRecorder recorder;
    std::string error;
    ASSERT_TRUE(recorder.start(error)) << error;
    sleepMs(2500);

    ASSERT_TRUE(BASS_Init(-1, kRate, 0, nullptr, nullptr)) << BASS_ErrorGetCode();
    EXPECT_TRUE(hasThreadNamed("libbass audio")) << "the output is not the sound server's";
    const HSTREAM stream = BASS_StreamCreateFile(FALSE, file.c_str(), 0, 0, 0);
    ASSERT_NE(stream, 0u) << BASS_ErrorGetCode();
    ASSERT_TRUE(BASS_ChannelPlay(stream, FALSE));
    sleepMs(1500);
    ASSERT_TRUE(BASS_ChannelPause(stream));
    const int64_t pausedAt = positionFrames(stream); // where the sound was heard to stop
    sleepMs(600);
    EXPECT_EQ(positionFrames(stream), pausedAt);
    ASSERT_TRUE(BASS_ChannelPlay(stream, FALSE));
    sleepMs(1000);
    const int64_t seekedFrom = positionFrames(stream);
    const int64_t target = 8 * kRate;
    ASSERT_TRUE(BASS_ChannelSetPosition(stream, static_cast<QWORD>(target) * 4));
    sleepMs(1000);
    const int64_t end = positionFrames(stream);
    const std::vector<HeardRun> runs = countingRuns(recorder.stop());
    BASS_Free();
    std::filesystem::remove(file);

    // From the start to the pause, from the pause to the seek, from the target on.
    std::string heard;
    for (const HeardRun& run : runs) {
        heard += " [" + std::to_string(run.first) + ", " + std::to_string(run.last) + "]";
    }
    ASSERT_EQ(runs.size(), 3u) << "heard:" << heard << "; paused at " << pausedAt
                               << ", seeked from " << seekedFrom << ", ended at " << end;
    EXPECT_LT(runs[0].first, kTolerance);
    EXPECT_NEAR(runs[0].last, pausedAt, kTolerance) << "the pause was heard late";
    EXPECT_NEAR(runs[1].first, runs[0].last, kResumeTolerance)
        << "the resume lost or repeated sound";
    EXPECT_NEAR(runs[1].last, seekedFrom, kTolerance) << "the seek was heard late";
    EXPECT_GE(runs[2].first, target);
    EXPECT_LT(runs[2].first, target + kTolerance);
    EXPECT_GT(runs[2].last, end - 2 * kTolerance);
}

// Every pause, resume and seek drops the server's queue and refills it. Done many times over,
// the queue must keep the length asked for: one that grew by each refill left every later seek
// heard later, after a stretch of the old sound.
TEST(EnginePulse, ManyPausesAndSeeksLeaveTheNextSeekHeardAtOnce) {
    if (!std::getenv("PULSE_SERVER")) {
        GTEST_SKIP() << "needs a private sound server (tests/run-with-pulse.sh)";
    }
    const std::string file = std::filesystem::temp_directory_path() /
                             ("tarvo-cycles-" + std::to_string(getpid()) + ".wav");
    writeCounterWav(file, 20 * kRate);
    MonitorRecorder recorder;
    std::string error;
    ASSERT_TRUE(recorder.start(error)) << error;
    sleepMs(2500); // the idle null sink's lead (see above)

    ASSERT_TRUE(BASS_Init(-1, kRate, 0, nullptr, nullptr)) << BASS_ErrorGetCode();
    const HSTREAM stream = BASS_StreamCreateFile(FALSE, file.c_str(), 0, 0, 0);
    ASSERT_NE(stream, 0u) << BASS_ErrorGetCode();
    ASSERT_TRUE(BASS_ChannelPlay(stream, FALSE));
    sleepMs(500);
    for (int i = 0; i < 30; ++i) {
        BASS_ChannelPause(stream);
        sleepMs(60);
        BASS_ChannelPlay(stream, FALSE);
        sleepMs(60);
    }
    for (int i = 0; i < 20; ++i) {
        BASS_ChannelSetPosition(stream, static_cast<QWORD>(2 * kRate) * 4);
        sleepMs(60);
    }
    sleepMs(1000);
    const int64_t seekedFrom = positionFrames(stream);
    const int64_t target = 12 * kRate;
    ASSERT_TRUE(BASS_ChannelSetPosition(stream, static_cast<QWORD>(target) * 4));
    sleepMs(1000);
    const std::vector<HeardRun> runs = countingRuns(recorder.stop());
    BASS_Free();
    std::filesystem::remove(file);

    ASSERT_GE(runs.size(), 2u);
    EXPECT_NEAR(runs[runs.size() - 2].last, seekedFrom, kTolerance) << "the seek was heard late";
    EXPECT_GE(runs.back().first, target);
    EXPECT_LT(runs.back().first, target + kTolerance);
}

/** Starts a server in place of the one that ended, on the same socket; its pid, or 0. */
pid_t startServerAgain() {
    const char* command = std::getenv("TARVO_TEST_PULSE_AGAIN");
    FILE* out = command ? popen(command, "r") : nullptr;
    if (!out) {
        return 0;
    }
    long pid = 0;
    if (std::fscanf(out, "%ld", &pid) != 1) {
        pid = 0;
    }
    pclose(out);
    return static_cast<pid_t>(pid);
}

/** Ends a server that startServerAgain started (0: none; kill(0) would end the whole group). */
void endServer(pid_t server) {
    if (server > 0) {
        kill(server, SIGKILL);
    }
}

/** Starts a server in place of one that ended (`server`: its pid, 0 if none started) and
 *  records what it plays over four seconds, while a stream plays on: the null sink's lead, then
 *  the stream alone. Gives the runs of the file's frames heard. */
std::vector<HeardRun> heardThroughAServerStartedNow(pid_t& server, std::string& error) {
    server = startServerAgain();
    MonitorRecorder recorder;
    if (server <= 0 || !recorder.start(error)) {
        return {};
    }
    sleepMs(4000);
    return countingRuns(recorder.stop());
}

// Run on its own: it ends the server.
TEST(EnginePulseGone, WhenTheServerGoesAwayPlayingGoesOnSilentlyAndAServerThatComesBackIsHeard) {
    const char* server = std::getenv("TARVO_TEST_PULSE_PID");
    if (!server) {
        GTEST_SKIP() << "needs a private sound server it may end (tests/run-with-pulse.sh)";
    }
    const std::string file = std::filesystem::temp_directory_path() /
                             ("tarvo-gone-" + std::to_string(getpid()) + ".wav");
    writeCounterWav(file, 20 * kRate);
    ASSERT_TRUE(BASS_Init(-1, kRate, 0, nullptr, nullptr)) << BASS_ErrorGetCode();
    ASSERT_TRUE(hasThreadNamed("libbass audio"));
    const HSTREAM stream = BASS_StreamCreateFile(FALSE, file.c_str(), 0, 0, 0);
    ASSERT_NE(stream, 0u) << BASS_ErrorGetCode();
    ASSERT_TRUE(BASS_ChannelPlay(stream, FALSE));
    sleepMs(500);
    ASSERT_GT(std::atoi(server), 0) << "TARVO_TEST_PULSE_PID is not a pid: " << server;
    ASSERT_EQ(kill(std::atoi(server), SIGKILL), 0);
    sleepMs(500);
    // Positions move on with the clock, and the controls still answer.
    const int64_t before = positionFrames(stream);
    sleepMs(1000);
    const int64_t after = positionFrames(stream);
    EXPECT_NEAR(after - before, kRate, kRate / 10);
    EXPECT_TRUE(BASS_ChannelPause(stream));
    sleepMs(200);
    const int64_t paused = positionFrames(stream);
    sleepMs(300);
    EXPECT_EQ(positionFrames(stream), paused);
    EXPECT_TRUE(BASS_ChannelPlay(stream, FALSE)); // no server to be found: silent still
    sleepMs(500);
    EXPECT_GT(positionFrames(stream), paused + kRate / 4);

    // A server comes back while the stream is paused: the engine takes a stream on it within
    // seconds, which is let go again after a second in which nothing plays; the next play is
    // then heard through it from where the stream stood, as any resume.
    EXPECT_TRUE(BASS_ChannelPause(stream));
    const pid_t again = startServerAgain();
    ASSERT_GT(again, 0) << "could not start a sound server again";
    sleepMs(3500);
    MonitorRecorder recorder;
    std::string error;
    ASSERT_TRUE(recorder.start(error)) << error;
    sleepMs(2500); // the idle null sink's lead (see above)
    const int64_t resumed = positionFrames(stream);
    EXPECT_TRUE(BASS_ChannelPlay(stream, FALSE));
    sleepMs(1000);
    const std::vector<HeardRun> runs = countingRuns(recorder.stop());
    ASSERT_FALSE(runs.empty()) << "nothing was heard through the server that came back";
    EXPECT_NEAR(runs.front().first, resumed, kResumeTolerance);
    EXPECT_GT(runs.front().last, resumed + kRate / 2);

    // It ends and comes back once more while the stream plays on: heard again within seconds,
    // with no play.
    ASSERT_EQ(kill(again, SIGKILL), 0);
    sleepMs(500);
    pid_t third = 0;
    const std::vector<HeardRun> later = heardThroughAServerStartedNow(third, error);
    EXPECT_TRUE(BASS_Free());
    endServer(third);
    std::filesystem::remove(file);
    ASSERT_GT(third, 0) << "could not start a sound server again";
    ASSERT_FALSE(later.empty()) << "the stream was not heard through the server back again "
                                << error;
    EXPECT_GT(later.back().last - later.back().first, kRate / 2);
}

// Run on its own: it ends the server. As when a player starts at login before the sound server.
TEST(EnginePulseGone, AServerThatStartsAfterTheEngineIsHeardWithoutAPlay) {
    const char* server = std::getenv("TARVO_TEST_PULSE_PID");
    if (!server) {
        GTEST_SKIP() << "needs a private sound server it may end (tests/run-with-pulse.sh)";
    }
    ASSERT_GT(std::atoi(server), 0) << "TARVO_TEST_PULSE_PID is not a pid: " << server;
    kill(std::atoi(server), SIGKILL); // ended already where the case above ran first
    sleepMs(300);
    const std::string file = std::filesystem::temp_directory_path() /
                             ("tarvo-late-" + std::to_string(getpid()) + ".wav");
    writeCounterWav(file, 20 * kRate);
    ASSERT_TRUE(BASS_Init(-1, kRate, 0, nullptr, nullptr)) << BASS_ErrorGetCode();
    const HSTREAM stream = BASS_StreamCreateFile(FALSE, file.c_str(), 0, 0, 0);
    ASSERT_NE(stream, 0u) << BASS_ErrorGetCode();
    ASSERT_TRUE(BASS_ChannelPlay(stream, FALSE));

    pid_t late = 0;
    std::string error;
    const std::vector<HeardRun> runs = heardThroughAServerStartedNow(late, error);
    EXPECT_TRUE(BASS_Free());
    endServer(late);
    std::filesystem::remove(file);
    ASSERT_GT(late, 0) << "could not start a sound server";
    ASSERT_FALSE(runs.empty()) << "the stream was not heard through the server that started "
                               << error;
    EXPECT_GT(runs.back().last - runs.back().first, kRate / 2);
}

} // namespace
