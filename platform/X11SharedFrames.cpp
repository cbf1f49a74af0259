#include "X11SharedFrames.h"

#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <sys/mman.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {
namespace {

constexpr size_t kAlignment = 64;

// Whether the connection runs over a local socket, the only kind that can pass the server a
// file descriptor (over TCP the attempt would break the connection).
bool isLocal(xcb_connection_t* connection) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    return getsockname(xcb_get_file_descriptor(connection), reinterpret_cast<sockaddr*>(&address),
                       &length) == 0 &&
           address.ss_family == AF_UNIX;
}

} // namespace

X11SharedFrames::X11SharedFrames(xcb_connection_t* connection) : connection_(connection) {}

X11SharedFrames::~X11SharedFrames() {
    if (state_ != State::Usable)
        return;
    for (const Fence& fence : fences_)
        xcb_discard_reply(connection_, fence.sequence);
    xcb_shm_detach(connection_, segment_);
    xcb_flush(connection_);
    munmap(memory_, kSlots * kSlotBytes);
}

bool X11SharedFrames::setUp() {
    xcb_connection_t* c = connection_;
    if (!c || xcb_connection_has_error(c) || !isLocal(c))
        return false;
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(c, &xcb_shm_id);
    if (!extension || !extension->present)
        return false;
    // Memory is handed over as a file descriptor from version 1.2 on.
    auto* version = xcb_shm_query_version_reply(c, xcb_shm_query_version(c), nullptr);
    const bool passesDescriptors =
        version && (version->major_version > 1 ||
                    (version->major_version == 1 && version->minor_version >= 2));
    std::free(version);
    if (!passesDescriptors)
        return false;

    const size_t bytes = kSlots * kSlotBytes;
    const int fd = memfd_create("tarvo-frames", MFD_CLOEXEC);
    if (fd < 0)
        return false;
    void* memory = ftruncate(fd, off_t(bytes)) == 0
                       ? mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0)
                       : MAP_FAILED;
    if (memory == MAP_FAILED) {
        close(fd);
        return false;
    }
    const xcb_shm_seg_t segment = xcb_generate_id(c);
    // The server only reads it. xcb closes the descriptor once it is sent.
    xcb_generic_error_t* error = xcb_request_check(c, xcb_shm_attach_fd_checked(c, segment, fd, 1));
    if (error) {
        std::free(error);
        munmap(memory, bytes);
        return false;
    }
    segment_ = segment;
    memory_ = static_cast<uint8_t*>(memory);
    return true;
}

X11SharedFrames::Space X11SharedFrames::reserve(size_t bytes) {
    if (state_ == State::NotSetUp)
        state_ = setUp() ? State::Usable : State::Unusable;
    const size_t taken = (bytes + kAlignment - 1) / kAlignment * kAlignment;
    if (state_ != State::Usable || taken > kSlotBytes - used_)
        return {};
    const auto slot = static_cast<size_t>(frame_ % kSlots);
    if (used_ == 0) { // the frame's first pixels: the slot's last frame must be done with
        waitUntilDone(slotFrame_[slot]);
        slotFrame_[slot] = frame_;
    }
    const size_t offset = slot * kSlotBytes + used_;
    used_ += taken;
    return {memory_ + offset, static_cast<uint32_t>(offset)};
}

void X11SharedFrames::endFrame() {
    if (used_ == 0)
        return;
    // With a fence after every (slots − 1)th frame, the one that covers a slot's last frame
    // was sent at least a frame before the slot comes round again.
    if (frame_ % (kSlots - 1) == 0)
        sendFence();
    ++frame_;
    used_ = 0;
}

void X11SharedFrames::sendFence() {
    // The requests of every frame before the current one have been made; so have the current
    // one's when the frame has ended.
    const uint64_t covered = used_ > 0 ? frame_ : frame_ - 1;
    fences_.push_back({covered, xcb_get_input_focus(connection_).sequence});
}

void X11SharedFrames::waitUntilDone(uint64_t frame) {
    if (frame <= doneThrough_)
        return;
    if (fences_.empty() || fences_.back().afterFrame < frame)
        sendFence(); // rare: frames stopped before a fence went out
    while (doneThrough_ < frame && !fences_.empty()) {
        const Fence fence = fences_.front();
        fences_.pop_front();
        // Null as well when the connection is gone: nothing reads the memory then.
        std::free(xcb_get_input_focus_reply(connection_, {fence.sequence}, nullptr));
        doneThrough_ = fence.afterFrame;
    }
}

} // namespace platform
