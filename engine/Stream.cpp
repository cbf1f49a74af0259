#include "Stream.h"

#include "Spectrum.h"
#include "bass.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace tarvo::engine {

namespace {
// The decode thread keeps about half a second queued; the ring holds twice that, so the data
// after a seek can be written while the data before it has not yet been skipped.
constexpr double kQueueSeconds = 0.5;
// Frames kept in the tap: enough for the device latency (a sound server's queue of a third
// of a second at 48 kHz) plus the largest read (an FFT).
constexpr size_t kTapFrames = 32768;
// A full 0 -> 100 volume change is spread over this long, so that steps do not click.
constexpr double kRampSeconds = 0.02;
// Where the sound starts or stops abruptly (start, pause, seek, end) the output fades in over
// this long, or the last sample dies away over about this long, so that nothing clicks.
constexpr double kDeclickMs = 5.0;

/** A sample after the volume, as the tap keeps it: the nearest integer, ties to even, as
 *  std::nearbyint gives it (|x| <= 32768 here) but without a call. Once 1.5 * 2^23 is added, a
 *  float has no bits left for a fraction, so the addition rounds. Each step is a statement of
 *  its own, rounded to float whatever precision the FPU computes in. */
float scaledSample(int16_t sample, float gain) {
    constexpr float kShift = 12582912.0f;
    const float scaled = static_cast<float>(sample) * gain;
    const float shifted = scaled + kShift;
    return shifted - kShift;
}

/** Adds a stereo frame to a mix frame of one or two channels: mono takes their mean. */
void addFrame(const float (&frame)[2], float* out, int channels) {
    if (channels == 1) {
        out[0] += 0.5f * (frame[0] + frame[1]);
    } else {
        out[0] += frame[0];
        out[1] += frame[1];
    }
}
} // namespace

Stream::Stream(std::unique_ptr<Decoder> decoder, std::function<void()> seekReady)
    : rate_(decoder->sampleRate()), channels_(decoder->channels()),
      downmix_(stereoDownmix(channels_)), length_(decoder->length()), decoder_(std::move(decoder)),
      seekReady_(std::move(seekReady)),
      ring_(static_cast<size_t>(2 * kQueueSeconds * rate_ + 4096) *
            static_cast<size_t>(channels_)) {
    fillTarget_ = ring_.capacity() / 2 / channels_ * channels_;
    freq_.store(rate_);
    tapFrames_ = kTapFrames;
    tap_ = std::make_unique<std::atomic<int16_t>[]>(tapFrames_ * channels_);
    for (size_t i = 0; i < tapFrames_ * channels_; ++i) {
        tap_[i].store(0, std::memory_order_relaxed);
    }
    thread_ = std::thread([this] { decodeLoop(); });
}

Stream::~Stream() {
    {
        std::lock_guard lock(ctlMutex_);
        quit_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) {
        thread_.join();
    }
}

// ---------------------------------------------------------------- API threads

void Stream::requestSeekLocked(int64_t frame, State newState) {
    const uint32_t seq = seqOf(ctl_.load()) + 1;
    requestedSeq_ = seq;
    requestedFrame_ = frame;
    pendingTarget_.store(frame, std::memory_order_relaxed);
    seekPending_.store(true, std::memory_order_relaxed);
    ctl_.store(pack(seq, newState), std::memory_order_release);
    wake_.notify_one();
}

void Stream::play(bool restart) {
    std::lock_guard lock(ctlMutex_);
    const uint64_t w = ctl_.load();
    if (restart || stateOf(w) == Ended) {
        requestSeekLocked(0, Playing);
    } else if (resumeAt_ >= 0 && stateOf(w) != Playing) {
        requestSeekLocked(resumeAt_, Playing); // what lay between was dropped unheard
    } else {
        ctl_.store(pack(seqOf(w), Playing), std::memory_order_release);
    }
    frozenPos_.store(-1, std::memory_order_relaxed);
    resumeAt_ = -1;
    ++plays_;
    wake_.notify_one(); // the decode thread may be resting on a full queue
}

bool Stream::pause() {
    std::lock_guard lock(ctlMutex_);
    const uint64_t w = ctl_.load();
    if (stateOf(w) != Playing) {
        return false;
    }
    freezePosition();
    ctl_.store(pack(seqOf(w), Paused), std::memory_order_release);
    return true;
}

void Stream::stop() {
    std::lock_guard lock(ctlMutex_);
    const uint64_t w = ctl_.load();
    if (stateOf(w) == Playing) {
        freezePosition();
    }
    if (stateOf(w) != Ended) {
        ctl_.store(pack(seqOf(w), Stopped), std::memory_order_release);
    }
}

void Stream::freezePosition() {
    // The device still plays out what it was given (one latency), which would move the
    // audible position on after the caller was told the stream has paused. The position a
    // paused or stopped stream reports is the one audible when it was told to rest.
    const Published p = readPublished();
    frozenTap_.store(p.tap, std::memory_order_relaxed);
    frozenPos_.store(audiblePosition(ctl_.load(std::memory_order_relaxed), p),
                     std::memory_order_relaxed);
}

void Stream::queueDropped() {
    std::lock_guard lock(ctlMutex_);
    const State s = stateOf(ctl_.load());
    const int64_t rest = frozenPos_.load(std::memory_order_relaxed);
    if ((s == Paused || s == Stopped) && rest >= 0) {
        resumeAt_ = rest;
    }
}

void Stream::setPosition(int64_t frame) {
    std::lock_guard lock(ctlMutex_);
    frozenPos_.store(-1, std::memory_order_relaxed);
    resumeAt_ = -1;
    const State s = stateOf(ctl_.load());
    requestSeekLocked(frame, s == Ended ? Stopped : s);
}

Stream::Published Stream::readPublished() const {
    Published p;
    for (;;) {
        const uint32_t s1 = pubSeq_.load(std::memory_order_acquire);
        if (s1 & 1u) {
            std::this_thread::yield(); // the audio thread is publishing
            continue;
        }
        p.pos = pubPos_.load(std::memory_order_acquire);
        p.tap = pubTap_.load(std::memory_order_acquire);
        const double rate = pubRate_.load(std::memory_order_acquire);
        const double maxAhead = pubMaxAhead_.load(std::memory_order_acquire);
        const int64_t at = pubTime_.load(std::memory_order_acquire);
        p.applied = pubApplied_.load(std::memory_order_acquire);
        p.floor = pubFloor_.load(std::memory_order_acquire);
        if (pubSeq_.load(std::memory_order_relaxed) == s1) {
            // Carried forward by the time since the audio thread published it.
            const int64_t now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                    std::chrono::steady_clock::now().time_since_epoch())
                                    .count();
            const double ahead =
                std::clamp(static_cast<double>(now - at) * 1e-9 * rate, 0.0, maxAhead);
            p.pos += ahead;
            p.tap += ahead;
            return p;
        }
    }
}

bool Stream::frozen(uint64_t w, Published& at) const {
    if (stateOf(w) == Playing || frozenPos_.load(std::memory_order_relaxed) < 0) {
        return false;
    }
    at.pos = static_cast<double>(frozenPos_.load(std::memory_order_relaxed));
    at.tap = frozenTap_.load(std::memory_order_relaxed);
    return true;
}

int64_t Stream::positionFrames() const {
    const uint64_t w = ctl_.load(std::memory_order_acquire);
    if (stateOf(w) == Ended) {
        return length_;
    }
    Published p;
    if (frozen(w, p)) {
        return static_cast<int64_t>(p.pos);
    }
    return audiblePosition(w, readPublished());
}

int64_t Stream::audiblePosition(uint64_t w, const Published& p) const {
    if (p.applied != seqOf(w)) {
        return pendingTarget_.load(std::memory_order_relaxed); // the seek is on its way
    }
    return std::clamp<int64_t>(static_cast<int64_t>(std::max(p.pos, p.floor) + 1e-6), 0, length_);
}

uint32_t Stream::activity() const {
    switch (stateOf(ctl_.load(std::memory_order_acquire))) {
    case Playing:
        return stalled_.load(std::memory_order_relaxed) ? BASS_ACTIVE_STALLED : BASS_ACTIVE_PLAYING;
    case Paused:
        return BASS_ACTIVE_PAUSED;
    default:
        return BASS_ACTIVE_STOPPED;
    }
}

void Stream::setVolume(int volume) {
    volume_.store(volume, std::memory_order_relaxed);
}

size_t Stream::readAudible(int16_t* out, size_t frames) const {
    // Where the audible point is in the tap, consistently with the reported position.
    Published p;
    if (!frozen(ctl_.load(std::memory_order_acquire), p)) {
        p = readPublished();
    }
    const double tap = p.tap;
    // Leave room for what the audio thread may write meanwhile (one latency and a block).
    frames = std::min(frames, tapFrames_ / 2);
    const auto end = static_cast<int64_t>(tap + 1e-6);
    const int64_t begin = end - static_cast<int64_t>(frames);
    const auto ch = static_cast<size_t>(channels_);
    int16_t* dst = out;
    int64_t f = begin;
    for (; f < std::min<int64_t>(end, 0); ++f, dst += ch) {
        std::fill(dst, dst + ch, int16_t{0}); // before the stream began: silence
    }
    if (f < end) {
        // One division for the first frame; the tap's end is then met by a comparison.
        const size_t wrap = tapFrames_ * ch;
        size_t at = static_cast<size_t>(f % static_cast<int64_t>(tapFrames_)) * ch;
        for (; f < end; ++f, dst += ch) {
            for (size_t c = 0; c < ch; ++c) {
                dst[c] = tap_[at + c].load(std::memory_order_relaxed);
            }
            at += ch;
            if (at == wrap) {
                at = 0;
            }
        }
    }
    return frames;
}

void Stream::spectrum(int size, float* magnitudes) {
    std::lock_guard lock(fftMutex_);
    std::unique_ptr<Spectrum>& fft = size == 512 ? fft512_ : fft1024_;
    if (!fft) {
        fft = std::make_unique<Spectrum>(size);
        fftSamples_.resize(1024 * kMaxChannels);
        fftMono_.resize(1024);
    }
    readAudible(fftSamples_.data(), static_cast<size_t>(size));
    const float scale = 1.0f / (32768.0f * static_cast<float>(channels_));
    for (int i = 0; i < size; ++i) {
        int sum = 0;
        for (int c = 0; c < channels_; ++c) {
            sum += fftSamples_[static_cast<size_t>(i * channels_ + c)];
        }
        fftMono_[static_cast<size_t>(i)] = static_cast<float>(sum) * scale;
    }
    fft->compute(fftMono_.data(), magnitudes);
}

// ---------------------------------------------------------------- decode thread

bool Stream::pushMarker(const Marker& m) {
    // The audio thread drains markers on every callback; wait for room, unless told to quit.
    while (!markers_.push(m)) {
        std::unique_lock lock(ctlMutex_);
        if (wake_.wait_for(lock, std::chrono::milliseconds(2), [this] { return quit_; })) {
            return false;
        }
    }
    return true;
}

void Stream::decodeLoop() {
    std::vector<int16_t> buf;
    size_t bufAt = 0;
    bool atEnd = false;
    uint32_t doneSeq = 0;
    uint64_t epochStart = 0; // ring index where the data after the latest seek begins
    auto wait = std::chrono::milliseconds(0);
    // Nothing can drain the queue until a play or a seek: then wait without a timeout, so a
    // paused or finished stream costs no wake-ups.
    bool rest = false;
    uint32_t seenPlays = 0;
    bool announceSeek = false; // a seek's sound is on its way and has not been announced
    for (;;) {
        bool seek = false;
        int64_t target = 0;
        uint32_t seq = 0;
        {
            std::unique_lock lock(ctlMutex_);
            const auto woken = [&] {
                return quit_ || requestedSeq_ != doneSeq || plays_ != seenPlays;
            };
            if (rest) {
                wake_.wait(lock, woken);
            } else {
                wake_.wait_for(lock, wait, woken);
            }
            // Read before the state is looked at below: a later play() changes the count.
            seenPlays = plays_;
            if (quit_) {
                return;
            }
            if (requestedSeq_ != doneSeq) {
                seek = true;
                target = requestedFrame_;
                seq = requestedSeq_;
                seekPending_.store(false, std::memory_order_relaxed);
            }
        }
        if (seek) {
            // A seek that fails leaves the decoder at the end: the stream then ends.
            atEnd = !decoder_->seek(target);
            buf.clear();
            bufAt = 0;
            doneSeq = seq;
            Marker m;
            m.kind = Marker::Seek;
            m.seq = seq;
            m.ringIndex = ring_.writeIndex();
            epochStart = m.ringIndex;
            m.base = atEnd ? length_ : decoder_->position();
            if (!pushMarker(m)) {
                return;
            }
            if (atEnd && !pushMarker(Marker{Marker::End, seq, ring_.writeIndex(), 0})) {
                return;
            }
            wait = std::chrono::milliseconds(0);
            rest = false;
            announceSeek = true; // once the first samples after it are queued
            continue;
        }
        if (atEnd) {
            rest = true; // only a seek (or a restart) makes more to decode
            continue;
        }
        // Fill the ring up to the target level, in whole frames.
        bool blocked = false; // the ring is full of data the audio thread has yet to skip
        for (;;) {
            // Only what follows the latest seek counts: what precedes it is about to be
            // skipped by the audio thread (the ring has room for both).
            const uint64_t w = ring_.writeIndex();
            const uint64_t r = w - (ring_.capacity() - ring_.writable());
            const size_t level = static_cast<size_t>(w - std::max(r, epochStart));
            if (level >= fillTarget_ || seekPending_.load(std::memory_order_relaxed)) {
                break;
            }
            if (bufAt == buf.size()) {
                buf.clear();
                bufAt = 0;
                if (!decoder_->decode(buf)) {
                    atEnd = true;
                    if (!pushMarker(Marker{Marker::End, doneSeq, ring_.writeIndex(), 0})) {
                        return;
                    }
                    break;
                }
            }
            size_t room = std::min(fillTarget_ - level, buf.size() - bufAt);
            room -= room % static_cast<size_t>(channels_);
            if (room == 0) {
                break;
            }
            const size_t written = ring_.write(buf.data() + bufAt, room);
            bufAt += written;
            if (written == 0) {
                // Seeks came faster than the audio thread applies them (or it no longer runs
                // this stream): look again soon instead of spinning.
                blocked = true;
                break;
            }
        }
        if (announceSeek && seekReady_ && (ring_.writeIndex() > epochStart || atEnd)) {
            announceSeek = false;
            awaitingStart_.store(false, std::memory_order_relaxed);
            seekReady_();
        } else if (!blocked && seekReady_ &&
                   awaitingStart_.exchange(false, std::memory_order_relaxed)) {
            seekReady_(); // the queue is full now: the stream's first sound can be rendered
        }
        // Sleep until about two fifths of the queue have been played: few wake-ups, and still
        // well over a quarter of a second queued when it tops up again.
        wait = blocked ? std::chrono::milliseconds(2)
                       : std::chrono::milliseconds(static_cast<int>(kQueueSeconds * 400));
        rest = !blocked && stateOf(ctl_.load(std::memory_order_acquire)) != Playing;
    }
}

// ---------------------------------------------------------------- audio thread

void Stream::publish(const Point& point) {
    // A sequence lock without fences: the data stores are releases, so a reader that sees any
    // of them (with an acquire load) also sees the odd sequence number stored before, and
    // retries. Readers never block the audio thread.
    const uint32_t s = pubSeq_.load(std::memory_order_relaxed);
    pubSeq_.store(s + 1, std::memory_order_relaxed);
    pubPos_.store(point.pos, std::memory_order_release);
    pubTap_.store(point.tap, std::memory_order_release);
    pubRate_.store(point.framesPerSecond, std::memory_order_release);
    pubMaxAhead_.store(point.maxAhead, std::memory_order_release);
    pubTime_.store(std::chrono::duration_cast<std::chrono::nanoseconds>(
                       std::chrono::steady_clock::now().time_since_epoch())
                       .count(),
                   std::memory_order_release);
    pubApplied_.store(appliedSeq_, std::memory_order_release);
    pubFloor_.store(holdPos_, std::memory_order_release);
    pubSeq_.store(s + 2, std::memory_order_release);
}

void Stream::resetTimeline(double holdPos, double holdTap) {
    historyCount_ = 0;
    holdPos_ = holdPos;
    holdTap_ = holdTap;
}

bool Stream::waitForStart(int frames, const MixFormat& format) {
    if (played_ > 0.0 || primed_ || endIndex_ != UINT64_MAX) {
        return false; // started already, or the decoder has queued all there is
    }
    // A start with less queued than the device is about to ask for would be heard as a burst,
    // then a gap until the decoder catches up: start once the device's whole buffer is queued,
    // or as much as the decoder keeps.
    const double step = static_cast<double>(freq_.load(std::memory_order_relaxed)) / format.rate;
    const size_t needed =
        std::min(static_cast<size_t>(std::ceil(std::max(frames, format.bufferFrames) * step)) + 2,
                 fillTarget_ / static_cast<size_t>(channels_) - kBlockFrames);
    const size_t queued =
        ring_.readable() / static_cast<size_t>(channels_) + (blockLen_ - blockPos_);
    if (queued >= needed) {
        return false;
    }
    waitedToStart_ = true;
    awaitingStart_.store(true, std::memory_order_relaxed);
    return true;
}

bool Stream::applyMarkers() {
    const size_t n = markers_.size();
    if (n == 0) {
        return false;
    }
    // A seek throws away everything queued before it, end markers included: apply the last.
    size_t lastSeek = n;
    for (size_t i = 0; i < n; ++i) {
        if (markers_.peek(i).kind == Marker::Seek) {
            lastSeek = i;
        }
    }
    size_t first = 0;
    if (lastSeek < n) {
        const Marker& m = markers_.peek(lastSeek);
        ring_.skipTo(m.ringIndex);
        appliedSeq_ = m.seq;
        base_ = m.base;
        played_ = 0.0;
        tapEpoch_ = static_cast<double>(tapWrite_.load(std::memory_order_relaxed));
        primed_ = false;
        drained_ = false;
        frac_ = 0.0;
        blockLen_ = blockPos_ = 0;
        endIndex_ = UINT64_MAX;
        // Until the new samples reach the speaker, the position is the target and the
        // spectrum describes the last samples heard.
        resetTimeline(static_cast<double>(m.base), pubTap_.load(std::memory_order_relaxed));
        publish(Point{static_cast<double>(m.base), holdTap_, 0.0, 0.0});
        first = lastSeek + 1;
    }
    for (size_t i = first; i < n; ++i) {
        const Marker& m = markers_.peek(i);
        if (m.kind == Marker::End) {
            endIndex_ = m.ringIndex;
        }
    }
    markers_.pop(n);
    return lastSeek < n;
}

bool Stream::refillBlock() {
    const size_t avail = ring_.readable() / static_cast<size_t>(channels_);
    if (avail == 0) {
        return false;
    }
    const size_t n = std::min(avail, kBlockFrames);
    ring_.read(block_, n * static_cast<size_t>(channels_));
    blockLen_ = n;
    blockPos_ = 0;
    return true;
}

bool Stream::popFrame(float* frame) {
    if (blockPos_ == blockLen_ && !refillBlock()) {
        return false;
    }
    // Volume, ramped per frame towards the set value.
    const float target = static_cast<float>(volume_.load(std::memory_order_relaxed)) / 100.0f;
    const float step = static_cast<float>(1.0 / (kRampSeconds * rate_));
    if (gain_ < target) {
        gain_ = std::min(target, gain_ + step);
    } else if (gain_ > target) {
        gain_ = std::max(target, gain_ - step);
    }
    const int16_t* src = block_ + blockPos_ * static_cast<size_t>(channels_);
    const uint64_t t = tapWrite_.load(std::memory_order_relaxed);
    const size_t at = static_cast<size_t>(t % tapFrames_) * static_cast<size_t>(channels_);
    for (int c = 0; c < channels_; ++c) {
        const float v = scaledSample(src[c], gain_);
        tap_[at + static_cast<size_t>(c)].store(static_cast<int16_t>(v), std::memory_order_relaxed);
        frame[c] = v * (1.0f / 32768.0f);
    }
    tapWrite_.store(t + 1, std::memory_order_release);
    ++blockPos_;
    return true;
}

bool Stream::steady(double step, const MixFormat& format) const {
    // played_ whole: adding a run's frames at once is then exactly adding 1.0 per frame.
    return steadyPath_ && step == 1.0 && channels_ == 2 && format.channels == 2 && primed_ &&
           frac_ == 0.0 && fadeIn_ == 1.0f &&
           gain_ == static_cast<float>(volume_.load(std::memory_order_relaxed)) / 100.0f &&
           played_ == std::floor(played_);
}

int Stream::renderSteady(float* out, int frames, float panL, float panR) {
    int done = 0;
    while (done < frames && (blockPos_ < blockLen_ || refillBlock())) {
        const size_t n = std::min(static_cast<size_t>(frames - done), blockLen_ - blockPos_);
        // What the general path does frame by frame: hand over cur_, move next_ up, pop the
        // next frame. Here the popped frames queue up behind cur_ and next_, and the first n of
        // the queue are handed over.
        float queue[(kBlockFrames + 2) * 2];
        queue[0] = cur_[0];
        queue[1] = cur_[1];
        queue[2] = next_[0];
        queue[3] = next_[1];
        const int16_t* src = block_ + blockPos_ * 2;
        for (size_t i = 0; i < 2 * n; ++i) {
            queue[4 + i] = scaledSample(src[i], gain_);
        }
        // Into the tap, as 16-bit samples, in at most two runs (it wraps).
        const uint64_t t = tapWrite_.load(std::memory_order_relaxed);
        const size_t at = static_cast<size_t>(t % tapFrames_) * 2;
        const size_t first = std::min(2 * n, tapFrames_ * 2 - at);
        std::atomic<int16_t>* tap = tap_.get();
        for (size_t i = 0; i < first; ++i) {
            tap[at + i].store(static_cast<int16_t>(queue[4 + i]), std::memory_order_relaxed);
        }
        for (size_t i = first; i < 2 * n; ++i) {
            tap[i - first].store(static_cast<int16_t>(queue[4 + i]), std::memory_order_relaxed);
        }
        tapWrite_.store(t + n, std::memory_order_release);
        for (size_t i = 4; i < 4 + 2 * n; ++i) {
            queue[i] *= 1.0f / 32768.0f;
        }
        for (size_t i = 0; i < n; ++i) {
            out[2 * i] += queue[2 * i] * panL;
            out[2 * i + 1] += queue[2 * i + 1] * panR;
        }
        tail_[0] = queue[2 * n - 2] * panL;
        tail_[1] = queue[2 * n - 1] * panR;
        std::copy(queue + 2 * n, queue + 2 * n + 2, cur_);
        std::copy(queue + 2 * n + 2, queue + 2 * n + 4, next_);
        blockPos_ += n;
        played_ += static_cast<double>(n);
        out += 2 * n;
        done += static_cast<int>(n);
    }
    return done;
}

Stream::Rendered Stream::render(float* mix, int frames, const MixFormat& format,
                                uint64_t deviceFrame) {
    bool restarted = applyMarkers();
    const uint64_t w = ctl_.load(std::memory_order_acquire);
    const bool current = appliedSeq_ == seqOf(w);
    const bool playing =
        stateOf(w) == Playing && current && !drained_ && !waitForStart(frames, format);
    if (playing && waitedToStart_) {
        // Silence went ahead of this first sound: it may be dropped, as after a seek.
        waitedToStart_ = false;
        restarted = true;
    }

    const double posStart = static_cast<double>(base_) + played_;
    const double tapStart = tapEpoch_ + played_;
    bool stalled = false;
    int produced = 0; // device frames this stream filled in this call
    const float fadeStep = static_cast<float>(1000.0 / (kDeclickMs * format.rate));
    if (playing) {
        const double step =
            static_cast<double>(freq_.load(std::memory_order_relaxed)) / format.rate;
        const int pan = pan_.load(std::memory_order_relaxed);
        const float panL = std::min(1.0f, 1.0f - static_cast<float>(pan) / 100.0f);
        const float panR = std::min(1.0f, 1.0f + static_cast<float>(pan) / 100.0f);
        const int ch = channels_;
        for (int i = 0; i < frames; ++i) {
            if (steady(step, format)) {
                // The common case in runs: the stream's own rate, stereo, the volume and the
                // fade-in settled. The same samples as the frame-by-frame path below.
                i += renderSteady(mix + static_cast<size_t>(i) * 2, frames - i, panL, panR);
                produced = i;
                if (i == frames) {
                    break;
                }
                // Nothing more to pop now: this frame goes the general way, which finds out
                // whether the stream ended or stalled.
            }
            if (!primed_) {
                if (!popFrame(cur_)) {
                    if (ring_.readIndex() >= endIndex_) {
                        drained_ = true;
                    } else {
                        stalled = true;
                    }
                    break;
                }
                if (!popFrame(next_)) {
                    // Only one frame left before the end (or an underrun): hold it.
                    std::copy(cur_, cur_ + ch, next_);
                }
                primed_ = true;
            }
            // Linear interpolation between the two frames around the position (exact when
            // the rates agree: frac_ stays 0).
            const auto f = static_cast<float>(frac_);
            float left = 0;
            float right = 0;
            for (int c = 0; c < ch; ++c) {
                const float v = cur_[c] + (next_[c] - cur_[c]) * f;
                left += downmix_.left[static_cast<size_t>(c)] * v;
                right += downmix_.right[static_cast<size_t>(c)] * v;
            }
            // Fade in after any silence (start, resume, seek) so the first sample does not click.
            fadeIn_ = std::min(1.0f, fadeIn_ + fadeStep);
            tail_[0] = left * panL * fadeIn_;
            tail_[1] = right * panR * fadeIn_;
            addFrame(tail_, mix + static_cast<size_t>(i) * format.channels, format.channels);
            produced = i + 1;
            played_ += step;
            frac_ += step;
            bool ended = false;
            while (frac_ >= 1.0) {
                frac_ -= 1.0;
                std::copy(next_, next_ + ch, cur_);
                if (!popFrame(next_)) {
                    if (ring_.readIndex() >= endIndex_) {
                        ended = true;
                    } else {
                        stalled = true;
                        std::copy(cur_, cur_ + ch, next_); // hold through the underrun
                    }
                    break;
                }
            }
            if (ended) {
                drained_ = true;
                break;
            }
            if (stalled) {
                break;
            }
        }
    }
    if (drained_) {
        // Everything up to the end has been handed to the device.
        played_ = std::min(played_, static_cast<double>(length_ - base_));
    }
    stalled_.store(stalled, std::memory_order_relaxed);
    if (produced < frames) {
        // The sound stops here (pause, stop, seek, end, underrun): let the last sample die away
        // over a few milliseconds instead of dropping to zero, which would click.
        const float decay =
            static_cast<float>(std::exp(-1000.0 / (kDeclickMs * format.rate / 5.0)));
        for (int i = produced; i < frames; ++i) {
            tail_[0] *= decay;
            tail_[1] *= decay;
            addFrame(tail_, mix + static_cast<size_t>(i) * format.channels, format.channels);
        }
        fadeIn_ = 0.0f;
    }

    // The timeline: which stream frame the device is handed at which device frame.
    Segment& s = history_[historyHead_];
    s.devStart = deviceFrame;
    s.devEnd = deviceFrame + static_cast<uint64_t>(frames);
    s.posStart = posStart;
    s.posEnd = static_cast<double>(base_) + played_;
    s.tapStart = tapStart;
    s.tapEnd = tapEpoch_ + played_;
    historyHead_ = (historyHead_ + 1) % kHistory;
    historyCount_ = std::min(historyCount_ + 1, kHistory);

    // What is audible: the frame handed over `latency` device frames ago.
    const int64_t a = static_cast<int64_t>(deviceFrame) + frames - format.latencyFrames;
    const auto moving = [&](const Segment& g) {
        const auto span = static_cast<double>(g.devEnd - g.devStart);
        return span > 0 ? (g.posEnd - g.posStart) / span : 0.0; // stream frames per device frame
    };
    Point heard{holdPos_, holdTap_, 0.0, 0.0};
    for (size_t k = 0; k < historyCount_; ++k) {
        const Segment& g = history_[(historyHead_ + kHistory - 1 - k) % kHistory];
        const double perDeviceFrame = moving(g);
        if (static_cast<int64_t>(g.devStart) <= a) {
            const double into = static_cast<double>(a - static_cast<int64_t>(g.devStart));
            heard.pos = g.posStart + perDeviceFrame * into;
            heard.tap = g.tapStart + perDeviceFrame * into;
            // Until the next render the point moves on as the device plays this segment,
            // for no longer than what lies between it and the newest frame handed over.
            heard.framesPerSecond = perDeviceFrame * format.rate;
            heard.maxAhead = perDeviceFrame * std::min(format.latencyFrames, format.bufferFrames);
            break;
        }
        if (k + 1 == historyCount_) {
            // Older than what is kept: the earliest point known. When that is where the
            // timeline began (a seek), it starts moving once the device reaches it: the point
            // lies as far before it as the device has yet to go, and readers wait at the
            // point held since the seek.
            heard.pos = g.posStart;
            heard.tap = g.tapStart;
            if (historyCount_ < kHistory && perDeviceFrame > 0) {
                const auto wait = static_cast<double>(static_cast<int64_t>(g.devStart) - a);
                heard.pos -= perDeviceFrame * wait;
                heard.tap -= perDeviceFrame * wait;
                heard.framesPerSecond = perDeviceFrame * format.rate;
                heard.maxAhead =
                    perDeviceFrame * (wait + std::min(format.latencyFrames, format.bufferFrames));
            }
        }
    }
    publish(heard);
    const double pos = heard.pos;

    if (drained_ && current && stateOf(w) == Playing && pos >= s.posEnd - 0.5) {
        // The end has been heard: the stream stops, at its length. Only against the request
        // seen above: a play or seek that came in meanwhile wins.
        uint64_t expected = w;
        ctl_.compare_exchange_strong(expected, pack(seqOf(w), Ended), std::memory_order_acq_rel);
    }
    return {stateOf(w) == Playing, restarted};
}

} // namespace tarvo::engine
