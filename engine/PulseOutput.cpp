// The output through the PulseAudio server the session runs (or PipeWire's PulseAudio side),
// talking to it directly instead of through SDL: so that the server can be given a queue long
// enough to let it sleep between its rounds, and still drop that queue at once when a seek,
// a pause or a stop must be heard now (SDL offers no way to drop what the server holds). The
// protocol is spoken here (PulseProtocol.h), over the server's local socket.
#include "Output.h"
#include "PulseProtocol.h"

#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/uio.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

namespace tarvo::engine {

namespace {

using Clock = std::chrono::steady_clock;

/**
 * What the server holds ahead of the speaker. The server wakes about once per half of it, and
 * its work grows as the queue shrinks: playing into a null sink took it about 0.7 % of a core
 * at 93 ms, 0.3 % at 250 ms and 0.15 % at 400 ms. Seeks, pauses and stops drop the queue, so
 * only a volume change waits for it to play out.
 */
constexpr int kQueueMs = 300;
/** Frames a render outside the server's requests writes: enough to start a seek's sound. */
constexpr int kSoonFrames = 1024;
/** Frames rendered and sent at a time: one of the server's requests (about 130 ms) in one
 *  frame, which at 60 KB still fits a block of the server's memory pool. */
constexpr int kChunkFrames = 7680;
constexpr int kChannels = 2;
constexpr size_t kFrameBytes = kChannels * sizeof(float);
/** How long the set-up waits for each answer, and a send for room in the socket. */
constexpr int kAnswerMs = 3000;
/** While playing steadily, the server's clock is asked again after this long. */
constexpr auto kTimingAge = std::chrono::seconds(1);
constexpr uint32_t kVolumeNormal = 0x10000;

/** The program's own name, for the server's list of clients. */
const char* clientName() {
    return program_invocation_short_name && *program_invocation_short_name
               ? program_invocation_short_name
               : "libbass";
}

int connectTo(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof(address.sun_path)) {
        return -1;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return -1;
    }
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) < 0) {
        close(fd);
        return -1;
    }
    const timeval wait{kAnswerMs / 1000, 0};
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof(wait));
    return fd;
}

class PulseOutput final : public Output {
  public:
    PulseOutput(RenderFn fn, void* context) : Output(fn, context) {}
    ~PulseOutput() override { close(); }
    PulseOutput(const PulseOutput&) = delete;
    PulseOutput& operator=(const PulseOutput&) = delete;

    bool open(int rate, std::string& error) {
        const std::vector<std::string> sockets = pulse::serverSockets();
        for (const std::string& path : sockets) {
            socket_ = connectTo(path);
            if (socket_ >= 0) {
                break;
            }
        }
        if (socket_ < 0) {
            error = sockets.empty() ? "PULSE_SERVER names no local socket"
                                    : "no PulseAudio server at " + sockets.front();
            return false;
        }
        if (!authorise(error) || !nameClient(error) || !createStream(rate, error)) {
            return false;
        }
        wake_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        if (wake_ < 0) {
            error = "cannot make an event for the audio thread";
            return false;
        }
        render_.resize(static_cast<size_t>(kChunkFrames) * kChannels);
        thread_ = std::thread([this] { run(); });
        // Named here, not by the thread itself: the name is there when the output is.
        pthread_setname_np(thread_.native_handle(), "libbass audio");
        return true;
    }

    void start() override {
        std::lock_guard lock(mutex_);
        running_ = true;
        if (fallback_) {
            fallback_->start();
        } else if (!gone_) {
            // What was queued before is silence: dropped, what comes now is heard at once.
            drop();
            cork(false);
            soon_ = true; // the server's requests so far were left unanswered
            wake();
        }
    }

    void suspend() override {
        std::lock_guard lock(mutex_);
        running_ = false;
        if (fallback_) {
            fallback_->suspend();
        } else if (!gone_) {
            cork(true);
        }
    }

    bool reopen() override {
        std::lock_guard lock(mutex_);
        return fallback_ ? fallback_->reopen() : !gone_;
    }

    bool canDropQueued() const override { return true; }

    void dropQueued() override {
        std::lock_guard lock(mutex_);
        if (!gone_) {
            drop();
        }
    }

    void renderSoon() override {
        std::lock_guard lock(mutex_);
        if (!gone_) {
            soon_ = true;
            wake();
        }
    }

    bool lost() const override {
        std::lock_guard lock(mutex_);
        return gone_;
    }

  private:
    // ---- set-up, on the caller's thread, before the audio thread exists ----

    bool authorise(std::string& error) {
        const std::vector<uint8_t> secret = pulse::cookie();
        pulse::Message auth(pulse::kAuth, nextTag_++);
        auth.u32(pulse::kVersion).arbitrary(secret.data(), secret.size());
        // The credentials go with it: a server of the same user takes those instead of a cookie.
        const std::vector<uint8_t>& frame = auth.frame();
        iovec part{const_cast<uint8_t*>(frame.data()), frame.size()};
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(ucred))] = {};
        msghdr message{};
        message.msg_iov = &part;
        message.msg_iovlen = 1;
        message.msg_control = control;
        message.msg_controllen = sizeof(control);
        cmsghdr* credentials = CMSG_FIRSTHDR(&message);
        credentials->cmsg_level = SOL_SOCKET;
        credentials->cmsg_type = SCM_CREDENTIALS;
        credentials->cmsg_len = CMSG_LEN(sizeof(ucred));
        const ucred mine{getpid(), getuid(), getgid()};
        std::memcpy(CMSG_DATA(credentials), &mine, sizeof(mine));
        if (sendmsg(socket_, &message, MSG_NOSIGNAL) != static_cast<ssize_t>(frame.size())) {
            error = std::string("cannot reach the PulseAudio server: ") + std::strerror(errno);
            return false;
        }
        std::vector<uint8_t> reply;
        if (!awaitReply(nextTag_ - 1, reply, "authorise", error)) {
            return false;
        }
        pulse::Reader values(reply.data(), reply.size());
        const auto version = values.u32();
        if (!version || (*version & 0xffffu) < 13) {
            error = "the PulseAudio server speaks too old a protocol";
            return false;
        }
        return true;
    }

    bool nameClient(std::string& error) {
        const std::string pid = std::to_string(getpid());
        pulse::Message name(pulse::kSetClientName, nextTag_++);
        name.properties({{"application.name", clientName()},
                         {"application.process.id", pid.c_str()},
                         {"application.process.binary", clientName()}});
        std::vector<uint8_t> reply;
        return ask(name, "name the client", reply, error);
    }

    bool createStream(int rate, std::string& error) {
        const auto queued = static_cast<uint32_t>(rate * kQueueMs / 1000 * kFrameBytes);
        pulse::Message create(pulse::kCreatePlaybackStream, nextTag_++);
        create.sampleSpecFloatStereo(static_cast<uint32_t>(rate))
            .channelMapStereo()
            .u32(pulse::kInvalidIndex) // the default sink
            .string(nullptr)
            .u32(UINT32_MAX) // maxlength: the server's own
            .boolean(true)   // start corked
            .u32(queued)     // tlength
            .u32(UINT32_MAX) // prebuf: the server's own start threshold
            .u32(UINT32_MAX) // minreq: the server's own
            .u32(0)          // sync group
            .volumeStereo(kVolumeNormal);
        // no remap, no remix, fix format, rate, channels, don't move, variable rate
        for (int i = 0; i < 7; ++i) {
            create.boolean(false);
        }
        create
            .boolean(false) // muted
            .boolean(true)  // adjust latency: the whole queue is the latency asked for
            .properties({{"media.name", "Music"}})
            .boolean(false) // volume set: no, the server's remembered volume stands
            .boolean(false) // early requests
            .boolean(false) // muted set
            .boolean(false) // don't inhibit auto-suspend
            .boolean(false) // fail on suspend
            .boolean(false) // relative volume
            .boolean(false) // passthrough
            .u8(0);         // formats: none, the sample spec says it
        std::vector<uint8_t> reply;
        if (!ask(create, "make a stream", reply, error)) {
            return false;
        }
        pulse::Reader values(reply.data(), reply.size());
        const auto channel = values.u32();
        const auto index = values.u32();
        const auto missing = values.u32();
        const auto maxLength = values.u32();
        const auto targetLength = values.u32();
        if (!channel || !index || !missing || !maxLength || !targetLength) {
            error = "the PulseAudio server's answer to a new stream is malformed";
            return false;
        }
        channel_ = *channel;
        requested_ += *missing;
        rate_ = rate;
        channels_ = kChannels;
        const int granted =
            static_cast<int>(std::min<uint32_t>(*targetLength, INT32_MAX) / kFrameBytes);
        // The server asks for up to its whole queue at a time: the engine renders that much at
        // once, and positions move on by the clock for that long between renders.
        bufferFrames_ = std::max(granted, kSoonFrames);
        latencyFrames_ = granted;
        return true;
    }

    /** Sends the last command made and waits for its answer. */
    bool ask(pulse::Message& message, const char* what, std::vector<uint8_t>& reply,
             std::string& error) {
        if (!send(message)) {
            error = std::string("cannot reach the PulseAudio server: ") + std::strerror(errno);
            return false;
        }
        return awaitReply(nextTag_ - 1, reply, what, error);
    }

    /** Waits for the answer to `tag`, keeping what else comes (the stream's requests). */
    bool awaitReply(uint32_t tag, std::vector<uint8_t>& reply, const char* what,
                    std::string& error) {
        const auto deadline = Clock::now() + std::chrono::milliseconds(kAnswerMs);
        for (;;) {
            bool ok = true;
            while (auto frame = frames_.next(ok)) {
                if (frame->channel != pulse::kControlChannel) {
                    continue;
                }
                pulse::Reader values(frame->data, frame->length);
                const auto command = values.u32();
                const auto replyTag = values.u32();
                if (command == pulse::kRequest) {
                    noteRequest(values);
                } else if (replyTag == tag && command == pulse::kReply) {
                    reply.assign(frame->data + pulse::kCommandHeaderBytes,
                                 frame->data + frame->length);
                    return true;
                } else if (replyTag == tag && command == pulse::kError) {
                    const auto code = values.u32();
                    error = std::string("the PulseAudio server refused to ") + what + " (error " +
                            std::to_string(code.value_or(0)) + ")";
                    return false;
                }
            }
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now())
                    .count();
            pollfd ready{socket_, POLLIN, 0};
            if (!ok || left <= 0 || poll(&ready, 1, static_cast<int>(left)) <= 0 || !receive()) {
                error = std::string("the PulseAudio server did not ") + what + " (" +
                        (ok ? "no answer" : "a broken answer") + ")";
                return false;
            }
        }
    }

    // ---- the audio thread ----

    void run() {
        for (;;) {
            pollfd ready[2] = {{wake_, POLLIN, 0}, {socket_, POLLIN, 0}};
            const nfds_t count = gone_ ? 1 : 2; // only this thread sets gone_
            if (poll(ready, count, -1) < 0 && errno != EINTR) {
                return;
            }
            if (ready[0].revents) {
                uint64_t signals = 0;
                [[maybe_unused]] const ssize_t n = read(wake_, &signals, sizeof(signals));
            }
            std::lock_guard lock(mutex_);
            if (quit_) {
                return;
            }
            if (count == 2 && ready[1].revents) {
                bool ok = receive();
                while (ok) {
                    auto frame = frames_.next(ok);
                    if (!frame) {
                        break;
                    }
                    handle(*frame);
                }
                if (!ok) {
                    serverGone();
                    continue;
                }
            }
            if (soon_ && !gone_) {
                soon_ = false;
                if (running_) {
                    // What the server asked for and did not get yet, or enough to start a seek's
                    // sound.
                    write(static_cast<uint64_t>(std::max<int64_t>(
                        requested_ / static_cast<int64_t>(kFrameBytes), kSoonFrames)));
                }
            }
        }
    }

    /** Adds what a request for our stream asks for (after its command and tag) to what is
     *  owed; false when it is for no stream of ours or malformed. */
    bool noteRequest(pulse::Reader& values) {
        const auto channel = values.u32();
        const auto bytes = values.u32();
        if (!channel || !bytes || *channel != channel_) {
            return false;
        }
        requested_ += *bytes;
        return true;
    }

    /** One command from the server. With the lock held. */
    void handle(const pulse::FrameReader::Frame& frame) {
        if (frame.channel != pulse::kControlChannel) {
            return; // samples: a playback stream receives none
        }
        pulse::Reader values(frame.data, frame.length);
        const auto command = values.u32();
        const auto tag = values.u32();
        if (!command || !tag) {
            return;
        }
        if (*command == pulse::kRequest) {
            // Nothing renders before the engine starts the output (it is still being set up).
            if (noteRequest(values) && running_ && requested_ > 0) {
                write(static_cast<uint64_t>(requested_) / kFrameBytes);
            }
        } else if (*command == pulse::kReply && *tag == timingTag_) {
            readTiming(values);
        } else if (*command == pulse::kPlaybackStreamKilled) {
            const auto channel = values.u32();
            if (channel && *channel == channel_) {
                serverGone();
            }
        } else if (*command == pulse::kError && *tag == timingTag_) {
            timingPending_ = false;
        }
    }

    /** The server's answer to the latency question. */
    void readTiming(pulse::Reader& values) {
        timingPending_ = false;
        const auto sinkUsec = values.u64();
        const auto sourceUsec = values.u64();
        const auto playing = values.boolean();
        const bool times = values.skipTimeval() && values.skipTimeval();
        const auto writeIndex = values.s64();
        const auto readIndex = values.s64();
        if (!sinkUsec || !sourceUsec || !playing || !times || !writeIndex || !readIndex) {
            return;
        }
        const int64_t queued = std::max<int64_t>(*writeIndex - *readIndex, 0);
        const int64_t inSink = static_cast<int64_t>(std::min<uint64_t>(*sinkUsec, 10'000'000) *
                                                    static_cast<uint64_t>(rate_) / 1000000);
        timing_.aheadFrames = queued / static_cast<int64_t>(kFrameBytes) + inSink;
        timing_.playing = *playing;
        timing_.at = Clock::now();
        timing_.writtenAtQuestion = timingWritten_;
        timing_.valid = true;
    }

    /** Asks the server's clock when none is known, when it said it was not playing, or when
     *  the last answer is old. */
    void askTimingIfStale() {
        if (timingPending_ || gone_ ||
            (timing_.valid && timing_.playing && Clock::now() - timing_.at < kTimingAge)) {
            return;
        }
        timeval now{};
        gettimeofday(&now, nullptr);
        timingTag_ = nextTag_++;
        pulse::Message question(pulse::kGetPlaybackLatency, timingTag_);
        question.u32(channel_).timeval(static_cast<uint32_t>(now.tv_sec),
                                       static_cast<uint32_t>(now.tv_usec));
        timingWritten_ = writtenBytes_;
        timingPending_ = send(question);
    }

    /** Device frames between handing a block over now and hearing it. */
    int currentLatency() const {
        if (!timing_.valid) {
            // No timing yet (just after connecting or dropping): the server plays what it was
            // given since at once (it rewinds what it had mixed ahead).
            return static_cast<int>(std::min<uint64_t>(writtenSinceDrop_, INT32_MAX));
        }
        int64_t frames =
            timing_.aheadFrames +
            static_cast<int64_t>((writtenBytes_ - timing_.writtenAtQuestion) / kFrameBytes);
        if (timing_.playing) {
            const auto played =
                std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - timing_.at)
                    .count();
            frames -= played * rate_ / 1000000;
        }
        return static_cast<int>(std::clamp<int64_t>(frames, 0, INT32_MAX));
    }

    /** Renders `frames` frames and hands them to the server. With the lock held. */
    void write(uint64_t frames) {
        while (frames > 0 && !gone_) {
            const int n = static_cast<int>(std::min<uint64_t>(frames, kChunkFrames));
            // The server's latency is counted to the first frame of this block; the engine's to
            // its last.
            const int latency = currentLatency() + n;
            const int request = fn_(context_, render_.data(), n, latency);
            if (request & kRenderDropQueued) {
                drop();
            }
            const size_t bytes = static_cast<size_t>(n) * kFrameBytes;
            uint8_t header[pulse::kDescriptorBytes];
            pulse::sampleFrameHeader(header, channel_, static_cast<uint32_t>(bytes));
            if (!sendAll(header, render_.data(), bytes)) {
                serverGone();
                return;
            }
            writtenBytes_ += bytes;
            writtenSinceDrop_ += static_cast<uint64_t>(n);
            requested_ -= static_cast<int64_t>(bytes);
            frames -= static_cast<uint64_t>(n);
        }
        askTimingIfStale();
    }

    /** With the lock held. The server asks for a full queue again at once; until it is half
     *  full again (the server's start threshold), nothing plays. */
    void drop() {
        pulse::Message flush(pulse::kFlushPlaybackStream, nextTag_++);
        flush.u32(channel_);
        send(flush);
        writtenSinceDrop_ = 0;
        timing_.valid = false;
        timingPending_ = false; // an answer to an earlier question is of the dropped queue
        askTimingIfStale();
    }

    void cork(bool corked) {
        pulse::Message message(pulse::kCorkPlaybackStream, nextTag_++);
        message.u32(channel_).boolean(corked);
        send(message);
        timing_.valid = timing_.valid && !corked;
        askTimingIfStale();
    }

    bool send(pulse::Message& message) {
        const std::vector<uint8_t>& frame = message.frame();
        return sendAll(frame.data(), nullptr, frame.size());
    }

    /** Sends `head` (a frame header, or a whole command when `body` is null) and `body`. A
     *  server that takes nothing for a while is taken as gone. */
    bool sendAll(const uint8_t* head, const void* body, size_t bodyBytes) {
        if (socket_ < 0) {
            return false;
        }
        iovec parts[2] = {{const_cast<uint8_t*>(head), body ? pulse::kDescriptorBytes : bodyBytes},
                          {const_cast<void*>(body), body ? bodyBytes : 0}};
        int index = 0;
        while (index < 2) {
            msghdr message{};
            message.msg_iov = parts + index;
            message.msg_iovlen = static_cast<size_t>(2 - index);
            // No SIGPIPE where the server has gone: the error says so.
            const ssize_t sent = sendmsg(socket_, &message, MSG_NOSIGNAL);
            if (sent < 0) {
                if (errno == EINTR) {
                    continue;
                }
                return false;
            }
            auto left = static_cast<size_t>(sent);
            while (index < 2 && left >= parts[index].iov_len) {
                left -= parts[index].iov_len;
                ++index;
            }
            if (index < 2) {
                parts[index].iov_base = static_cast<uint8_t*>(parts[index].iov_base) + left;
                parts[index].iov_len -= left;
            }
        }
        return true;
    }

    /** Reads what the socket holds; false when the server has gone. */
    bool receive() {
        uint8_t* into = frames_.space(16384);
        const ssize_t got = recv(socket_, into, 16384, MSG_DONTWAIT);
        if (got > 0) {
            frames_.commit(static_cast<size_t>(got));
            return true;
        }
        return got < 0 && (errno == EAGAIN || errno == EINTR);
    }

    void wake() {
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = ::write(wake_, &one, sizeof(one));
    }

    /** The server went away: keep time silently, as a device that was never there. With the
     *  lock held, on the audio thread. */
    void serverGone() {
        if (gone_) {
            return;
        }
        gone_ = true;
        std::fprintf(stderr, "libbass: the sound server went away; playing silently\n");
        fallback_ = Output::openSilent(fn_, context_, rate_);
        if (running_) {
            fallback_->start();
        }
        if (lostNotice_) {
            lostNotice_();
        }
    }

    void close() {
        if (thread_.joinable()) {
            {
                std::lock_guard lock(mutex_);
                quit_ = true;
                wake();
            }
            thread_.join();
        }
        fallback_.reset();
        if (wake_ >= 0) {
            ::close(wake_);
        }
        if (socket_ >= 0) {
            ::close(socket_);
        }
    }

    struct Timing {
        bool valid = false;
        bool playing = false;
        int64_t aheadFrames = 0; // frames between the next write and the speaker, at `at`
        Clock::time_point at;
        uint64_t writtenAtQuestion = 0;
    };

    int socket_ = -1;
    int wake_ = -1;
    uint32_t channel_ = 0;
    std::thread thread_;
    std::vector<float> render_;
    pulse::FrameReader frames_; // the audio thread's (the set-up's before it starts)

    mutable std::mutex mutex_; // the rest; each send is whole under it
    uint32_t nextTag_ = 0;
    // Bytes the server asked for and did not get yet. Below zero after a write ahead of its
    // requests (a seek's first sound): the server counts that as the queue grown, for good,
    // so the next requests get that much less.
    int64_t requested_ = 0;
    uint64_t writtenBytes_ = 0;
    uint64_t writtenSinceDrop_ = 0; // frames
    Timing timing_;
    uint32_t timingTag_ = UINT32_MAX;
    bool timingPending_ = false;
    uint64_t timingWritten_ = 0;
    bool running_ = false; // the engine started the output and did not suspend it
    bool soon_ = false;
    bool gone_ = false;
    bool quit_ = false;
    std::unique_ptr<Output> fallback_; // the silent device, once the server went away
};

} // namespace

std::unique_ptr<Output> Output::openPulse(RenderFn fn, void* context, int rate,
                                          std::string& error) {
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    if (driver && *driver && std::strcmp(driver, "pulseaudio") != 0 &&
        std::strcmp(driver, "pulse") != 0) {
        error = std::string("SDL_AUDIODRIVER asks for ") + driver;
        return nullptr;
    }
    auto out = std::make_unique<PulseOutput>(fn, context);
    if (!out->open(rate, error)) {
        return nullptr;
    }
    return out;
}

} // namespace tarvo::engine
