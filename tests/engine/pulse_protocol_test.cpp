// The sound server's protocol as the engine speaks it, against bad input: answers cut short or
// of the wrong kind, frames split anywhere, absurd lengths, and a "server" on a local socket
// that answers nonsense or nothing. The real server's side is tests/engine/pulse_test.cpp.
#include "Output.h"
#include "PulseProtocol.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

namespace pulse = tarvo::engine::pulse;

namespace {

/** The values of a latency answer as the server sends them, after command and tag. */
std::vector<uint8_t> latencyAnswer() {
    pulse::Message m(pulse::kReply, 7);
    std::vector<uint8_t> bytes = m.frame();
    const uint8_t values[] = {
        'U', 0, 0, 0, 0, 0, 0, 0x27, 0x10, // sink: 10000 us
        'U', 0, 0, 0, 0, 0, 0, 0,    0,    // source
        '1',                               // playing
        'T', 0, 0, 0, 1, 0, 0, 0,    2,    // the question's time
        'T', 0, 0, 0, 3, 0, 0, 0,    4,    // the server's time
        'r', 0, 0, 0, 0, 0, 1, 0,    0,    // write index 65536
        'r', 0, 0, 0, 0, 0, 0, 0x80, 0,    // read index 32768
    };
    bytes.insert(bytes.end(), std::begin(values), std::end(values));
    return std::vector<uint8_t>(
        bytes.begin() + pulse::kDescriptorBytes + pulse::kCommandHeaderBytes, bytes.end());
}

int unixListener(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    EXPECT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    EXPECT_EQ(listen(fd, 1), 0);
    return fd;
}

/** Sets (or, with null, unsets) a variable for the scope, then puts back what was there. */
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        const char* old = std::getenv(name);
        had_ = old != nullptr;
        old_ = old ? old : "";
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~ScopedEnv() { had_ ? setenv(name_, old_.c_str(), 1) : unsetenv(name_); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    const char* name_;
    bool had_;
    std::string old_;
};

int silentRender(void*, float* out, int frames, int) {
    std::fill(out, out + frames * 2, 0.0f);
    return 0;
}

} // namespace

TEST(EnginePulseProtocol, AnswersCutShortOrOfTheWrongKindReadAsNothing) {
    const std::vector<uint8_t> whole = latencyAnswer();
    {
        pulse::Reader r(whole.data(), whole.size());
        EXPECT_EQ(r.u64(), 10000u);
        EXPECT_EQ(r.u64(), 0u);
        EXPECT_EQ(r.boolean(), true);
        EXPECT_TRUE(r.skipTimeval());
        EXPECT_TRUE(r.skipTimeval());
        EXPECT_EQ(r.s64(), 65536);
        EXPECT_EQ(r.s64(), 32768);
        EXPECT_FALSE(r.u32()) << "read past the end";
    }
    // Cut anywhere (a copy of just that many bytes, so that a read past it is caught by
    // AddressSanitizer): the last value read fails and nothing after it succeeds.
    for (size_t cut = 0; cut < whole.size(); ++cut) {
        const std::vector<uint8_t> part(whole.begin(), whole.begin() + cut);
        pulse::Reader r(part.data(), part.size());
        const bool all = r.u64() && r.u64() && r.boolean() && r.skipTimeval() && r.skipTimeval() &&
                         r.s64() && r.s64();
        EXPECT_FALSE(all) << cut;
        EXPECT_FALSE(r.u64()) << cut;
    }
    // A value of another kind than asked fails, and so does everything after it.
    pulse::Reader wrong(whole.data(), whole.size());
    EXPECT_FALSE(wrong.u32());
    EXPECT_FALSE(wrong.u64());
}

TEST(EnginePulseProtocol, FramesSplitAnywhereComeOutWholeAndAbsurdLengthsBreakTheStream) {
    std::vector<uint8_t> stream;
    for (uint32_t tag = 0; tag < 3; ++tag) {
        pulse::Message m(pulse::kRequest, tag);
        m.u32(5).u32(1000 * tag);
        const auto& frame = m.frame();
        stream.insert(stream.end(), frame.begin(), frame.end());
    }
    for (size_t step : {size_t{1}, size_t{3}, size_t{19}, size_t{64}}) {
        pulse::FrameReader frames;
        std::vector<uint32_t> tags;
        for (size_t at = 0; at < stream.size(); at += step) {
            const size_t n = std::min(step, stream.size() - at);
            std::memcpy(frames.space(n), stream.data() + at, n);
            frames.commit(n);
            bool ok = true;
            while (auto frame = frames.next(ok)) {
                EXPECT_EQ(frame->channel, pulse::kControlChannel);
                pulse::Reader r(frame->data, frame->length);
                EXPECT_EQ(r.u32(), pulse::kRequest);
                tags.push_back(r.u32().value_or(99));
                EXPECT_EQ(r.u32(), 5u);
                EXPECT_EQ(r.u32(), 1000 * tags.back());
            }
            EXPECT_TRUE(ok);
        }
        EXPECT_EQ(tags, (std::vector<uint32_t>{0, 1, 2})) << "step " << step;
    }
    pulse::FrameReader frames;
    const uint8_t absurd[pulse::kDescriptorBytes] = {0x7f, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff};
    std::memcpy(frames.space(sizeof(absurd)), absurd, sizeof(absurd));
    frames.commit(sizeof(absurd));
    bool ok = true;
    EXPECT_FALSE(frames.next(ok));
    EXPECT_FALSE(ok);
}

TEST(EnginePulseProtocol, ServerAddressesFromTheEnvironment) {
    ScopedEnv server("PULSE_SERVER", "tcp:host {0123abc}unix:/run/a/native /tmp/b");
    EXPECT_EQ(pulse::serverSockets(), (std::vector<std::string>{"/run/a/native", "/tmp/b"}));
    setenv("PULSE_SERVER", "tcp:host:4713", 1);
    EXPECT_TRUE(pulse::serverSockets().empty()) << "a remote server is libpulse's to reach";
    unsetenv("PULSE_SERVER");
    ScopedEnv runtime("XDG_RUNTIME_DIR", "/run/user/1234");
    ScopedEnv pulseRuntime("PULSE_RUNTIME_PATH", nullptr);
    EXPECT_EQ(pulse::serverSockets().front(), "/run/user/1234/pulse/native");
}

// A socket that answers the first command with nonsense, or not at all: the output is refused
// with a reason, within the set-up's time limit, instead of hanging or reading past an answer.
TEST(EnginePulseProtocol, AServerThatAnswersNonsenseIsRefusedWithAReason) {
    const std::string path = "/tmp/tarvo-pulse-" + std::to_string(getpid());
    ScopedEnv server("PULSE_SERVER", ("unix:" + path).c_str());
    ScopedEnv driver("SDL_AUDIODRIVER", nullptr); // the engine's tests ask SDL for its dummy
    const std::vector<std::pair<const char*, std::function<void(int)>>> servers = {
        {"hangs up", [](int) {}},
        {"absurd length",
         [](int fd) {
             const uint8_t header[pulse::kDescriptorBytes] = {0xff, 0xff, 0xff, 0xff};
             (void)!write(fd, header, sizeof(header));
         }},
        {"reply without a version",
         [](int fd) {
             pulse::Message reply(pulse::kReply, 0);
             reply.boolean(true);
             (void)!write(fd, reply.frame().data(), reply.frame().size());
         }},
        {"refusal",
         [](int fd) {
             pulse::Message refusal(pulse::kError, 0);
             refusal.u32(1);
             (void)!write(fd, refusal.frame().data(), refusal.frame().size());
         }},
    };
    for (const auto& [what, answer] : servers) {
        unlink(path.c_str());
        const int listener = unixListener(path);
        std::thread server([&, answer = answer] {
            const int fd = accept(listener, nullptr, nullptr);
            uint8_t question[512];
            (void)!read(fd, question, sizeof(question));
            answer(fd);
            close(fd);
        });
        std::string error;
        const auto begin = std::chrono::steady_clock::now();
        EXPECT_FALSE(tarvo::engine::Output::openPulse(&silentRender, nullptr, 44100, error))
            << what;
        EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::milliseconds(500)) << what;
        EXPECT_NE(error.find("PulseAudio server"), std::string::npos) << what << ": " << error;
        server.join();
        close(listener);
    }
    unlink(path.c_str());
}
