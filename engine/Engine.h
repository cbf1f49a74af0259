// Engine: the state behind the C entry points. Exactly one instance exists (the library's only
// global besides the plugins' handles, FfmpegPlugin.cpp and SdlPlugin.cpp), reached through
// Engine::instance() from api.cpp.
//
// Threads and locks:
// - `lifecycle_` serialises BASS_Init and BASS_Free; `mutex_` guards the handle table and the
//   output. Neither is ever taken by the audio thread or held while a stream is destroyed.
// - The audio thread mixes the streams in `mixList_`, an immutable snapshot swapped in by API
//   threads (copy on write). After a swap the API thread waits until the audio thread is not
//   inside a render that may still hold the old snapshot (`renderSeq_` is odd while rendering),
//   and only then frees the old snapshot or a removed stream: the audio thread never waits.
// - While nothing plays the output is let go: after about a second of renders in which no
//   stream played, the audio thread signals `keeper_`, which suspends the output unless a play
//   came in since (`playEpoch_`); a play reopens it (wakeOutput). A paused player thus wakes
//   nothing, and on a real device the sound server is free to sleep.
// - A device that went away (the sound server ended), or that was not there at BASS_Init,
//   leaves an output that keeps time silently; each play looks for the sound server again
//   (wakeOutput), and the keeper every few seconds meanwhile, so that a server that comes
//   back, or starts after the player, is heard without a new BASS_Init.
// - Outputs that hold much (the sound server's queue) can drop it: when a pause or a stop
//   comes (silenceRested), when a play starts, and at the render where a seek takes effect,
//   each only when no other stream plays, whose sound would be cut short.
#pragma once

#include "Decoder.h"
#include "Output.h"
#include "Stream.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <semaphore>
#include <string>
#include <thread>
#include <vector>

namespace tarvo::engine {

class Engine {
  public:
    static Engine& instance();
    ~Engine();

    /** device: -1 or 1 the default output, 0 silent; rate: output rate. Sets `error`. */
    bool init(int device, int rate, int& error);
    /** Frees every stream and closes the output. */
    void free();

    uint32_t createStream(const Source& source, int& error);
    bool freeStream(uint32_t handle, int& error);
    /** The stream behind a handle; null with BASS_ERROR_INIT or BASS_ERROR_HANDLE. */
    std::shared_ptr<Stream> find(uint32_t handle, int& error);
    /** After a stream was told to play: takes the output again if it was let go, or a device
     *  that answers now in place of one that went away; unless another stream plays, what the
     *  output still holds (silence) is dropped, so that it starts at once. */
    void wakeOutput(const Stream& starting);
    /** After a stream was paused or stopped: unless another stream still plays, the output lets
     *  go of what it holds of the stream's sound, which stops at once (where it can). */
    void silenceRested(Stream& stream);
    /** A stream's seek is ready to be heard: the output renders it soon. */
    void renderSoon();

  private:
    Engine();
    using MixList = std::vector<Stream*>;
    static int renderThunk(void* self, float* out, int frames, int latencyFrames);
    int render(float* out, int frames, int latencyFrames);
    /** Swaps in a new snapshot built from `streams_`; call with mutex_ held. */
    void publishMixListLocked();
    void waitForRenderExit();
    /** Whether a stream other than `stream` plays; call with mutex_ held. */
    bool othersPlayLocked(const Stream& stream) const;
    void keepOutput(); // the keeper thread
    void stopKeeper();
    /** Reads the output's format; call with mutex_ held, before the output starts. */
    void adoptFormatLocked();
    /** The default device: the session's sound server, else (unless `serverOnly`) SDL's
     *  output; null if none. */
    std::unique_ptr<Output> openDevice(int rate, std::string& why, bool serverOnly = false);
    /** Whether the output stands in for a device that went away; call with mutex_ held. */
    bool outputLostLocked() const;
    /** Where the output's device went away or was never there: a stream on the sound server
     *  to take its place, if the server answers now; else null. */
    std::unique_ptr<Output> openInPlaceOfLost();
    /** Puts `found` in place of an output whose device went away and starts it; false (and
     *  `found` kept) when there is no such output. Call with mutex_ held. */
    bool takeInPlaceOfLostLocked(std::unique_ptr<Output>& found);

    static constexpr std::chrono::seconds kLookAgainInterval{2};

    std::mutex lifecycle_;
    std::mutex mutex_;
    bool initialised_ = false;                            // guarded by mutex_
    std::unique_ptr<Output> output_;                      // guarded by mutex_
    std::map<uint32_t, std::shared_ptr<Stream>> streams_; // guarded by mutex_
    uint32_t nextHandle_ = 1;                             // guarded by mutex_
    bool toldNoDevice_ = false; // the "no sound device" line is printed once
    bool suspended_ = false;    // guarded by mutex_: the output has been let go
    bool deviceLost_ = false;   // guarded by mutex_: the output stands in for a missing device
    int deviceRate_ = 44100;    // guarded by mutex_: the rate asked of the device

    std::thread keeper_;
    std::counting_semaphore<> idleSignal_{0}; // wakes the keeper: all idle, or the device lost
    std::atomic<bool> keeperQuit_{false};
    std::atomic<uint64_t> playEpoch_{0}; // counts wakeOutput() calls
    std::atomic<uint64_t> idleEpoch_{0}; // playEpoch_ as the audio thread last saw it idle

    std::atomic<const MixList*> mixList_{nullptr};
    std::atomic<uint64_t> renderSeq_{0};
    MixFormat format_;             // written before the output starts
    bool canDropQueued_ = false;   // written before the output starts
    uint64_t deviceFrames_ = 0;    // audio thread
    uint64_t streakEpoch_ = 0;     // audio thread: playEpoch_ during the current idle streak
    int idleRenders_ = 0;          // audio thread: renders in a row in which nothing played
    int idleRendersToSuspend_ = 1; // written before the output starts
};

} // namespace tarvo::engine
