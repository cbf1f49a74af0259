#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

struct xcb_connection_t;

namespace platform {

// Memory shared with the X server, through which the pixels of image requests travel instead
// of through the connection's socket: neither side copies them through it (the X server's CPU
// while the analyser runs fell by a third).
// The memory holds a few frames, each a slot: a frame's pixels are copied into its slot and the
// server reads them from there when it carries out the request. A slot is written again only
// once the server is known to be done with it: every few frames a request with a reply (a
// fence) follows the frame's requests, and its reply says that all of them were carried out.
// By the time the slot comes round again that reply has long arrived, so nothing waits.
// GUI thread; on the application's own connection.
class X11SharedFrames {
  public:
    static constexpr int kSlots = 3;
    static constexpr size_t kSlotBytes = 128 * 1024; // the analyser's box and the title's strip

    explicit X11SharedFrames(xcb_connection_t* connection); // null: never shares
    ~X11SharedFrames();
    X11SharedFrames(const X11SharedFrames&) = delete;
    X11SharedFrames& operator=(const X11SharedFrames&) = delete;

    struct Space {
        uint8_t* data = nullptr; // where to copy the pixels
        uint32_t offset = 0;     // what to name in the request, with segment()
    };
    // Room for `bytes` in the current frame; data is null when the server cannot share memory
    // or the frame has no room left: the pixels go in the request then. The first call sets
    // the memory up (one round trip to the server).
    Space reserve(size_t bytes);
    // Ends the frame; call before the frame's requests are sent. The next reserve() goes to
    // the next slot.
    void endFrame();
    // The shared memory's name on the server, once reserve() has given room.
    uint32_t segment() const { return segment_; }

  private:
    bool setUp();
    void waitUntilDone(uint64_t frame);
    void sendFence();

    xcb_connection_t* connection_;
    enum class State { NotSetUp, Usable, Unusable } state_ = State::NotSetUp;
    uint32_t segment_ = 0;
    uint8_t* memory_ = nullptr;
    uint64_t frame_ = 1; // frames are counted from 1: 0 means a slot never used
    size_t used_ = 0;    // bytes of the current frame's slot taken
    uint64_t slotFrame_[kSlots] = {};
    uint64_t doneThrough_ = 0; // the server has carried out every frame up to this one

    struct Fence {
        uint64_t afterFrame;
        unsigned sequence;
    };
    std::deque<Fence> fences_; // sent, reply not read yet; oldest first
};

} // namespace platform
