// Stream: one decoded file being played.
//
// Threads (the contract):
// - API threads (any number) call the control functions: play, pause, stop, setPosition,
//   attributes, position, getData. They take `ctlMutex_` only to hand requests to the decode
//   thread; everything the audio thread reads is an atomic.
// - The decode thread (one per stream) owns the Decoder. It fills `ring_` with 16-bit samples and
//   tells the audio thread about seeks and the end through `markers_`, tagged with the ring
//   index where they take effect.
// - The audio thread (the output's callback) calls render(). It never blocks, locks, allocates
//   or logs: it reads the ring and the markers, mixes into the device buffer, keeps the timeline
//   from which the audible position is computed, and copies what it plays (after the volume)
//   into `tap_`, from which getData reads without a lock.
//
// Control word: `ctl_` packs a seek sequence number with the transport state, so that the audio
// thread's "reached the end" can only take effect against the exact request it saw. Every seek
// (setPosition, restart) bumps the sequence; the audio thread plays only once it has applied the
// decode thread's marker for the current sequence, so stale audio is never heard after a seek.
//
// The audible point is published once per render, with the wall-clock time and the rate at
// which it moves; readers carry it forward by the time since (at most one device buffer), so
// positions and the spectrum move smoothly between renders however long the buffers are.
#pragma once

#include "Decoder.h"
#include "SpscRing.h"
#include "StereoDownmix.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace tarvo::engine {

class Spectrum;

/** The output format render() writes. */
struct MixFormat {
    int rate = 44100;
    int channels = 2;
    int latencyFrames = 512; // device frames from handing a frame over to hearing it
    int bufferFrames = 512;  // device frames per render, at most
};

class Stream {
  public:
    enum State : uint32_t { Stopped = 0, Playing = 1, Paused = 2, Ended = 3 };

    /** Takes over an opened decoder and starts the decode thread. `seekReady`, when given, is
     *  called on the decode thread each time the sound after a seek, or a start that waited for
     *  the decoder, is ready to be played. */
    explicit Stream(std::unique_ptr<Decoder> decoder, std::function<void()> seekReady = {});
    ~Stream(); // stops and joins the decode thread
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;

    int sampleRate() const { return rate_; }
    int channels() const { return channels_; }
    int64_t lengthFrames() const { return length_; }

    // --- API threads ---
    void play(bool restart);
    bool pause(); // false when not playing
    void stop();
    void setPosition(int64_t frame);
    /** The device let go of what it held of this resting (paused or stopped) stream's sound,
     *  played ahead of where it was heard to rest: a later play starts again from there. */
    void queueDropped();
    int64_t positionFrames() const;
    /** BASS_ACTIVE_* */
    uint32_t activity() const;
    void setVolume(int volume);
    void setPan(int pan) { pan_.store(pan, std::memory_order_relaxed); }
    void setFrequency(int freq) { freq_.store(freq, std::memory_order_relaxed); }
    int volume() const { return volume_.load(std::memory_order_relaxed); }
    int pan() const { return pan_.load(std::memory_order_relaxed); }
    int frequency() const { return freq_.load(std::memory_order_relaxed); }
    /** Up to `frames` frames of 16-bit samples ending at the audible position; frames copied. */
    size_t readAudible(int16_t* out, size_t frames) const;
    /** The most frames readAudible() gives. */
    size_t maxReadable() const { return tapFrames_ / 2; }
    /** size (512 or 1024) samples ending at the audible position, channels averaged. */
    void spectrum(int size, float* magnitudes);

    // --- audio thread ---
    struct Rendered {
        bool playing = false;   // the stream is playing (its end included, until heard)
        bool restarted = false; // a seek took effect at the start of this block
    };
    /** Adds this stream's next `frames` device frames to `mix`; `deviceFrame` counts frames
     *  the device has been given before this call. */
    Rendered render(float* mix, int frames, const MixFormat& format, uint64_t deviceFrame);
    /** Whether render() may take its steady path (it does by default); tests turn it off to
     *  compare it with the frame-by-frame path. Before the first render. */
    void setSteadyPath(bool allowed) { steadyPath_ = allowed; }

  private:
    struct Marker {
        enum Kind : uint32_t { Seek, End } kind = Seek;
        uint32_t seq = 0;
        uint64_t ringIndex = 0; // samples before this index belong to what came before
        int64_t base = 0;       // Seek: stream frame of the sample at ringIndex
    };
    struct Segment { // one render call of the timeline
        uint64_t devStart, devEnd;
        double posStart, posEnd; // stream frames (absolute)
        double tapStart, tapEnd; // tap frames
    };
    static constexpr size_t kHistory = 32;
    static constexpr size_t kBlockFrames = 256;
    static constexpr size_t kMaxChannels = 8;

    static uint64_t pack(uint32_t seq, State s) { return (uint64_t{seq} << 8) | s; }
    static uint32_t seqOf(uint64_t w) { return static_cast<uint32_t>(w >> 8); }
    static State stateOf(uint64_t w) { return static_cast<State>(w & 0xff); }

    void requestSeekLocked(int64_t frame, State newState);
    void freezePosition(); // under ctlMutex_, before the state leaves Playing
    struct Published {
        double pos = 0;   // stream frames
        double tap = 0;   // tap frames
        double floor = 0; // the position never reads less: where the timeline began
        uint32_t applied = 0;
    };
    struct Point { // what the audio thread publishes
        double pos = 0, tap = 0;
        double framesPerSecond = 0; // how fast both move on after publishing
        double maxAhead = 0;        // stream frames they may be carried forward
    };
    Published readPublished() const;
    // The point a resting stream reports: true, with `at` filled, while it is frozen.
    bool frozen(uint64_t ctl, Published& at) const;
    int64_t audiblePosition(uint64_t ctl, const Published& p) const;
    void decodeLoop();
    bool pushMarker(const Marker& m);

    // audio thread helpers
    bool applyMarkers();         // true when a seek took effect
    bool refillBlock();          // block_ from the ring; false: nothing available now
    bool popFrame(float* frame); // false: nothing available now
    /** True while the stream has yet to start and too little is queued for the device's next
     *  renders: it then waits (silent), and the decode thread asks for a render when ready. */
    bool waitForStart(int frames, const MixFormat& format);
    /** Whether the next frames can go the steady way: the stream's own rate and stereo into
     *  stereo, at rest (volume and fade-in settled, no fraction of a frame pending). */
    bool steady(double step, const MixFormat& format) const;
    /** The steady way: up to `frames` frames into `out` (stereo), in runs over block_, with
     *  exactly the general path's samples, tap and state; stops early only where the next
     *  frame is not there yet. Returns the frames rendered. */
    int renderSteady(float* out, int frames, float panL, float panR);
    void publish(const Point& p);
    void resetTimeline(double holdPos, double holdTap);

    // fixed at construction
    int rate_ = 0;
    int channels_ = 0;
    StereoDownmix downmix_;
    int64_t length_ = 0;
    std::unique_ptr<Decoder> decoder_; // decode thread only
    std::function<void()> seekReady_;

    // control (API threads)
    mutable std::mutex ctlMutex_;
    std::condition_variable wake_;
    bool quit_ = false;          // guarded by ctlMutex_
    uint32_t plays_ = 0;         // guarded by ctlMutex_; counts play() calls
    uint32_t requestedSeq_ = 0;  // guarded by ctlMutex_
    int64_t requestedFrame_ = 0; // guarded by ctlMutex_
    int64_t resumeAt_ = -1;      // guarded by ctlMutex_: where a play starts after a drop
    std::atomic<bool> seekPending_{false};
    std::atomic<uint64_t> ctl_{pack(0, Stopped)};
    std::atomic<int64_t> pendingTarget_{0};
    // Audible position when the stream was paused or stopped; -1 while playing, after a seek
    // and before the first rest.
    std::atomic<int64_t> frozenPos_{-1};
    std::atomic<double> frozenTap_{0.0};
    std::atomic<int> volume_{100};
    std::atomic<int> pan_{0};
    std::atomic<int> freq_{0};
    std::atomic<bool> stalled_{false};
    // The audio thread waits for the decoder before a stream's first sound: the decode thread
    // asks for a render (seekReady) once its queue is filled.
    std::atomic<bool> awaitingStart_{false};

    // decode thread -> audio thread
    SpscRing ring_;
    SpscQueue<Marker, 64> markers_;
    size_t fillTarget_ = 0; // samples the decode thread keeps queued

    // audio thread -> readers: the tap of played samples and the published audible point
    size_t tapFrames_ = 0;
    std::unique_ptr<std::atomic<int16_t>[]> tap_;
    std::atomic<uint64_t> tapWrite_{0}; // frames written
    std::atomic<uint32_t> pubSeq_{0};   // seqlock over the seven below
    std::atomic<double> pubPos_{0.0};
    std::atomic<double> pubTap_{0.0};
    std::atomic<double> pubRate_{0.0};     // stream frames per second
    std::atomic<double> pubMaxAhead_{0.0}; // stream frames
    std::atomic<int64_t> pubTime_{0};      // steady clock, ns
    std::atomic<uint32_t> pubApplied_{0};
    std::atomic<double> pubFloor_{0.0};

    // audio thread only
    uint32_t appliedSeq_ = 0;
    int64_t base_ = 0;               // stream frame where the current epoch starts
    uint64_t endIndex_ = UINT64_MAX; // ring index of the end, once known
    double played_ = 0.0;            // stream frames played in this epoch
    double tapEpoch_ = 0.0;          // tap frame where this epoch starts
    bool primed_ = false;            // cur_/next_ hold frames
    bool drained_ = false;           // the end has been played out of the ring
    bool waitedToStart_ = false;     // a render found too little queued to start this epoch
    double frac_ = 0.0;
    float cur_[kMaxChannels] = {};
    float next_[kMaxChannels] = {};
    float gain_ = 1.0f;
    float fadeIn_ = 0.0f; // output-side fade after silence (declick)
    float tail_[2] = {};  // last output frame (after pan), for the die-away
    bool steadyPath_ = true;
    int16_t block_[kBlockFrames * kMaxChannels] = {};
    size_t blockLen_ = 0, blockPos_ = 0; // frames
    Segment history_[kHistory] = {};
    size_t historyCount_ = 0, historyHead_ = 0;
    double holdPos_ = 0.0, holdTap_ = 0.0;

    // spectrum (API threads, under its own mutex)
    std::mutex fftMutex_;
    std::unique_ptr<Spectrum> fft512_, fft1024_;
    std::vector<int16_t> fftSamples_;
    std::vector<float> fftMono_;

    std::thread thread_; // last: starts after everything above exists
};

} // namespace tarvo::engine
