// The output through the PulseAudio server the session runs (or PipeWire's PulseAudio side),
// talking to it directly instead of through SDL: so that the server can be given a queue long
// enough to let it sleep between its rounds, and still drop that queue at once when a seek,
// a pause or a stop must be heard now (SDL offers no way to drop what the server holds).
#include "Output.h"
#include "PulseLibrary.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace tarvo::engine {

namespace {

/**
 * What the server holds ahead of the speaker. The server wakes about once per half of it, and
 * its work grows as the queue shrinks: playing into a null sink took it about 0.7 % of a core
 * at 93 ms, 0.3 % at 250 ms and 0.15 % at 400 ms. Seeks, pauses and stops drop the queue, so
 * only a volume change waits for it to play out.
 */
constexpr int kQueueMs = 300;
/** Frames a render outside the server's requests writes: enough to start a seek's sound. */
constexpr int kSoonFrames = 1024;

/** The program's own name, for the server's list of clients. */
const char* clientName() {
    return program_invocation_short_name && *program_invocation_short_name
               ? program_invocation_short_name
               : "libbass";
}

class PulseOutput final : public Output {
  public:
    PulseOutput(RenderFn fn, void* context, const PulseLibrary& pa)
        : Output(fn, context), pa_(pa) {}
    ~PulseOutput() override { close(); }
    PulseOutput(const PulseOutput&) = delete;
    PulseOutput& operator=(const PulseOutput&) = delete;

    bool open(int rate, std::string& error) {
        loop_ = pa_.pa_threaded_mainloop_new();
        if (!loop_) {
            error = "cannot make a PulseAudio main loop";
            return false;
        }
        pa_.pa_threaded_mainloop_set_name(loop_, "libbass audio");
        api_ = pa_.pa_threaded_mainloop_get_api(loop_);
        Locked lock(*this);
        if (!connectContext(error) || !connectStream(rate, error)) {
            return false;
        }
        soon_ = api_->defer_new(api_, &PulseOutput::onSoon, this);
        api_->defer_enable(soon_, 0);
        return true;
    }

    void start() override {
        Locked lock(*this);
        if (fallback_) {
            fallback_->start();
        } else if (stream_) {
            // What was queued before is silence: dropped, what comes now is heard at once.
            started_ = true;
            drop();
            done(pa_.pa_stream_cork(stream_, 0, nullptr, nullptr));
            api_->defer_enable(soon_, 1); // the server's requests so far were left unanswered
        }
    }

    void suspend() override {
        Locked lock(*this);
        if (fallback_) {
            fallback_->suspend();
        } else if (stream_) {
            done(pa_.pa_stream_cork(stream_, 1, nullptr, nullptr));
        }
    }

    bool reopen() override {
        Locked lock(*this);
        return fallback_ ? fallback_->reopen() : stream_ != nullptr;
    }

    bool canDropQueued() const override { return true; }

    void dropQueued() override {
        Locked lock(*this);
        if (stream_ && !fallback_) {
            drop();
        }
    }

    void renderSoon() override {
        Locked lock(*this);
        if (soon_ && !fallback_) {
            api_->defer_enable(soon_, 1);
        }
    }

  private:
    /** Holds the main loop's lock: its thread runs no callback meanwhile. */
    class Locked {
      public:
        explicit Locked(PulseOutput& out) : out_(out) {
            out.pa_.pa_threaded_mainloop_lock(out.loop_);
        }
        ~Locked() { out_.pa_.pa_threaded_mainloop_unlock(out_.loop_); }
        Locked(const Locked&) = delete;
        Locked& operator=(const Locked&) = delete;

      private:
        PulseOutput& out_;
    };

    /** With the lock held. The server asks for a full queue again at once; until it is half
     *  full again (the server's start threshold), nothing plays. */
    void drop() {
        done(pa_.pa_stream_flush(stream_, nullptr, nullptr));
        done(pa_.pa_stream_update_timing_info(stream_, nullptr, nullptr)); // latency anew
        writtenSinceDrop_ = 0;
    }

    void done(pa_operation* operation) {
        if (operation) {
            pa_.pa_operation_unref(operation);
        }
    }

    std::string serverError() const { return pa_.pa_strerror(pa_.pa_context_errno(connection_)); }

    bool connectContext(std::string& error) {
        connection_ = pa_.pa_context_new(api_, clientName());
        if (!connection_) {
            error = "cannot make a PulseAudio context";
            return false;
        }
        pa_.pa_context_set_state_callback(connection_, &PulseOutput::onContextState, this);
        // Only a server that runs: none is started for the engine.
        if (pa_.pa_context_connect(connection_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0 ||
            pa_.pa_threaded_mainloop_start(loop_) < 0) {
            error = "no PulseAudio server: " + serverError();
            return false;
        }
        for (;;) {
            const pa_context_state_t state = pa_.pa_context_get_state(connection_);
            if (state == PA_CONTEXT_READY) {
                return true;
            }
            if (!PA_CONTEXT_IS_GOOD(state)) {
                error = "no PulseAudio server: " + serverError();
                return false;
            }
            pa_.pa_threaded_mainloop_wait(loop_);
        }
    }

    bool connectStream(int rate, std::string& error) {
        const pa_sample_spec spec{PA_SAMPLE_FLOAT32NE, static_cast<uint32_t>(rate), 2};
        stream_ = pa_.pa_stream_new(connection_, "Music", &spec, nullptr);
        if (!stream_) {
            error = "cannot make a PulseAudio stream: " + serverError();
            return false;
        }
        pa_.pa_stream_set_state_callback(stream_, &PulseOutput::onStreamState, this);
        pa_.pa_stream_set_write_callback(stream_, &PulseOutput::onWrite, this);
        const uint32_t frameBytes = 2 * sizeof(float);
        pa_buffer_attr attr{};
        attr.maxlength = static_cast<uint32_t>(-1);
        attr.tlength = static_cast<uint32_t>(rate) * kQueueMs / 1000 * frameBytes;
        attr.prebuf = static_cast<uint32_t>(-1); // the server's own start threshold
        attr.minreq = static_cast<uint32_t>(-1);
        attr.fragsize = static_cast<uint32_t>(-1);
        const auto flags = static_cast<pa_stream_flags_t>(
            PA_STREAM_START_CORKED | PA_STREAM_ADJUST_LATENCY | PA_STREAM_INTERPOLATE_TIMING |
            PA_STREAM_AUTO_TIMING_UPDATE);
        if (pa_.pa_stream_connect_playback(stream_, nullptr, &attr, flags, nullptr, nullptr) < 0) {
            error = "cannot connect a PulseAudio stream: " + serverError();
            return false;
        }
        for (;;) {
            const pa_stream_state_t state = pa_.pa_stream_get_state(stream_);
            if (state == PA_STREAM_READY) {
                break;
            }
            if (!PA_STREAM_IS_GOOD(state)) {
                error = "cannot connect a PulseAudio stream: " + serverError();
                return false;
            }
            pa_.pa_threaded_mainloop_wait(loop_);
        }
        rate_ = rate;
        channels_ = 2;
        const pa_buffer_attr* granted = pa_.pa_stream_get_buffer_attr(stream_);
        const int queued =
            granted ? static_cast<int>(granted->tlength / frameBytes) : rate * kQueueMs / 1000;
        // The server asks for up to its whole queue at a time: the engine renders that much at
        // once, and positions move on by the clock for that long between renders.
        bufferFrames_ = std::max(queued, kSoonFrames);
        latencyFrames_ = queued;
        return true;
    }

    void close() {
        if (!loop_) {
            return;
        }
        {
            Locked lock(*this);
            if (soon_) {
                api_->defer_free(soon_);
                soon_ = nullptr;
            }
            if (stream_) {
                pa_.pa_stream_disconnect(stream_);
                pa_.pa_stream_unref(stream_);
                stream_ = nullptr;
            }
            if (connection_) {
                pa_.pa_context_disconnect(connection_);
                pa_.pa_context_unref(connection_);
                connection_ = nullptr;
            }
        }
        pa_.pa_threaded_mainloop_stop(loop_);
        pa_.pa_threaded_mainloop_free(loop_);
        loop_ = nullptr;
        fallback_.reset();
    }

    /** Device frames between handing a block over now and hearing it. */
    int currentLatency() {
        pa_usec_t usec = 0;
        int negative = 0;
        if (pa_.pa_stream_get_latency(stream_, &usec, &negative) == 0) {
            return negative ? 0 : static_cast<int>(usec * static_cast<uint64_t>(rate_) / 1000000);
        }
        // No timing yet (just after connecting or dropping): the server plays what it was
        // given since at once (it rewinds what it had mixed ahead).
        return static_cast<int>(std::min<uint64_t>(writtenSinceDrop_, INT32_MAX));
    }

    /** Renders `frames` frames into the server's buffers and hands them over. Main loop thread. */
    void write(size_t frames) {
        const size_t frameBytes = static_cast<size_t>(channels_) * sizeof(float);
        while (frames > 0 && stream_) {
            void* data = nullptr;
            size_t bytes = frames * frameBytes;
            if (pa_.pa_stream_begin_write(stream_, &data, &bytes) < 0 || !data) {
                return;
            }
            const size_t n = std::min(frames, bytes / frameBytes);
            if (n == 0) {
                return;
            }
            // The server's latency is counted to the first frame of this block; the engine's to
            // its last.
            const int latency = currentLatency() + static_cast<int>(n);
            const int request =
                fn_(context_, static_cast<float*>(data), static_cast<int>(n), latency);
            if (request & kRenderDropQueued) {
                drop();
            }
            pa_.pa_stream_write(stream_, data, n * frameBytes, nullptr, 0, PA_SEEK_RELATIVE);
            writtenSinceDrop_ += n;
            frames -= n;
        }
    }

    /** The server went away: keep time silently, as a device that was never there. */
    void fallBackToSilence() {
        std::fprintf(stderr, "libbass: the sound server went away (%s); playing silently\n",
                     serverError().c_str());
        fallback_ = Output::openSilent(fn_, context_, rate_);
        fallback_->start();
    }

    static void onContextState(pa_context* /*context*/, void* self) {
        auto* out = static_cast<PulseOutput*>(self);
        out->pa_.pa_threaded_mainloop_signal(out->loop_, 0);
    }

    static void onStreamState(pa_stream* stream, void* self) {
        auto* out = static_cast<PulseOutput*>(self);
        const pa_stream_state_t state = out->pa_.pa_stream_get_state(stream);
        if (state == PA_STREAM_FAILED && out->soon_ && !out->fallback_) {
            out->fallBackToSilence(); // only once it had been playing (soon_ exists)
        }
        out->pa_.pa_threaded_mainloop_signal(out->loop_, 0);
    }

    static void onWrite(pa_stream* /*stream*/, size_t bytes, void* self) {
        auto* out = static_cast<PulseOutput*>(self);
        // Nothing renders before the engine starts the output (it is still being set up).
        if (out->started_ && !out->fallback_) {
            out->write(bytes / (static_cast<size_t>(out->channels_) * sizeof(float)));
        }
    }

    static void onSoon(pa_mainloop_api* api, pa_defer_event* event, void* self) {
        api->defer_enable(event, 0);
        auto* out = static_cast<PulseOutput*>(self);
        if (out->started_ && !out->fallback_ && out->stream_) {
            // What the server asked for and did not get yet, or enough to start a seek's sound.
            const size_t asked = out->pa_.pa_stream_writable_size(out->stream_) /
                                 (static_cast<size_t>(out->channels_) * sizeof(float));
            out->write(std::max<size_t>(asked, kSoonFrames));
        }
    }

    const PulseLibrary& pa_;
    pa_threaded_mainloop* loop_ = nullptr;
    pa_mainloop_api* api_ = nullptr;
    pa_context* connection_ = nullptr;
    pa_stream* stream_ = nullptr;
    pa_defer_event* soon_ = nullptr;
    uint64_t writtenSinceDrop_ = 0;    // main loop thread (or under its lock)
    bool started_ = false;             // under the lock: the engine has started the output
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
    const PulseLibrary* pa = pulseLibrary();
    if (!pa) {
        error = "libpulse.so.0 cannot be loaded";
        return nullptr;
    }
    auto out = std::make_unique<PulseOutput>(fn, context, *pa);
    if (!out->open(rate, error)) {
        return nullptr;
    }
    return out;
}

} // namespace tarvo::engine
