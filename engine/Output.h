// Output: where mixed sound goes. A PulseAudio stream when a sound server answers, else SDL2's
// audio device, or a silent device driven by our own real-time clock thread. Each calls the
// render function from its audio thread with a buffer of float frames (interleaved, `channels`
// per frame) to fill.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace tarvo::engine {

/** What a render asks of the output, as flags. */
enum RenderRequest : int {
    kRenderAppend = 0,
    /** Drop what was handed over before this block and is not yet heard (a seek is ready): the
     *  block is heard as soon as the device can play it. Outputs that cannot, append. */
    kRenderDropQueued = 1,
};

/**
 * Called on the audio thread: fill `frames` frames of `out`. `latencyFrames`: device frames
 * between handing this block over and hearing its first frame. Returns RenderRequest flags.
 * Must not block.
 */
using RenderFn = int (*)(void* context, float* out, int frames, int latencyFrames);

class Output {
  public:
    virtual ~Output() = default;
    int rate() const { return rate_; }
    int channels() const { return channels_; }
    int bufferFrames() const { return bufferFrames_; }
    /** Device frames between handing a frame over and hearing it (the usual figure; each render
     *  is told the current one). */
    int latencyFrames() const { return latencyFrames_; }
    /** Starts calling back. */
    virtual void start() = 0;
    /** Stops calling back and lets the device go, so that nothing wakes while nothing plays.
     *  Not from the audio thread. */
    virtual void suspend() = 0;
    /** Takes the device again after suspend(), in the format it then offers (read it back
     *  before start()); false when it cannot be had. */
    virtual bool reopen() = 0;
    /** True when dropQueued() takes effect (the device holds much and can let it go). */
    virtual bool canDropQueued() const { return false; }
    /** Lets go of what was handed over and not yet heard: silence at once. Not from the audio
     *  thread. */
    virtual void dropQueued() {}
    /** Asks for a render soon, outside the device's own rhythm: a seek is ready to be heard.
     *  Any thread. */
    virtual void renderSoon() {}
    /** True once the device went away and the output only keeps time (silently, in real
     *  time): another device may be looked for. Not from the audio thread. */
    virtual bool lost() const { return false; }
    /** Called, on the audio thread, when the device goes away. Set before start(). */
    void whenLost(std::function<void()> notice) { lostNotice_ = std::move(notice); }

    /** A silent device that consumes frames in real time on a clock thread of its own. */
    static std::unique_ptr<Output> openSilent(RenderFn fn, void* context, int rate);
    /**
     * SDL2's default output, from libbass-sdl.so (mapped on the first call, SdlPlugin.h). Where
     * it cannot be opened, `error` says why and, when `dummyFallback`, SDL's "dummy" driver
     * (silent, real time) is opened instead; where the plugin cannot be loaded, null.
     */
    static std::unique_ptr<Output> openSdl(RenderFn fn, void* context, int rate, bool dummyFallback,
                                           std::string& error);
    /** A stream on the PulseAudio server the session uses, over its local socket (the protocol
     *  spoken here, PulseProtocol.h); null when there is none to reach (`error` says why) or
     *  SDL was told to use another driver. */
    static std::unique_ptr<Output> openPulse(RenderFn fn, void* context, int rate,
                                             std::string& error);

  protected:
    Output(RenderFn fn, void* context) : fn_(fn), context_(context) {}
    RenderFn fn_;
    void* context_;
    int rate_ = 44100;
    int channels_ = 2;
    int bufferFrames_ = 512;
    int latencyFrames_ = 512;
    std::function<void()> lostNotice_;
};

} // namespace tarvo::engine
