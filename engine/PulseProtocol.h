// The PulseAudio native protocol, as much of it as one playback stream needs: framing, tagged
// values, the commands, and where the session's server and its cookie are. The engine speaks it
// itself rather than through libpulse, whose closure (libpulsecommon, libsndfile and the codec
// libraries libsndfile links, a shared-memory pool) costs a player about 1.4 MB resident.
// PipeWire's PulseAudio side speaks the same protocol.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tarvo::engine::pulse {

/** Command numbers (the protocol's enum; only those the output sends or reads). */
enum Command : uint32_t {
    kError = 0,
    kReply = 2,
    kCreatePlaybackStream = 3,
    kAuth = 8,
    kSetClientName = 9,
    kGetPlaybackLatency = 14,
    kCorkPlaybackStream = 41,
    kFlushPlaybackStream = 42,
    kRequest = 61,
    kPlaybackStreamKilled = 64,
};

/** The protocol version the output speaks (and the fields it sends follow). No shared memory:
 *  samples travel inside the socket's frames. */
constexpr uint32_t kVersion = 32;
constexpr size_t kCookieLength = 256;
/** Frame header: length, channel, offset high, offset low, flags; each big-endian. */
constexpr size_t kDescriptorBytes = 20;
/** The channel of a frame that carries a command rather than samples. */
constexpr uint32_t kControlChannel = 0xffffffffu;
constexpr uint32_t kInvalidIndex = 0xffffffffu;
/** A command's number and tag at the start of its values (each a tagged 32-bit value). */
constexpr size_t kCommandHeaderBytes = 10;
/** Bigger frames from the server are a broken connection, not something to allocate for. */
constexpr uint32_t kMaxIncomingFrame = 1u << 20;

/** Builds a command: its tagged values after the 20-byte frame header. */
class Message {
  public:
    Message(Command command, uint32_t tag);
    Message& u8(uint8_t value);
    Message& u32(uint32_t value);
    Message& boolean(bool value);
    Message& string(const char* value); // null: the null string
    Message& arbitrary(const void* data, size_t length);
    Message& sampleSpecFloatStereo(uint32_t rate);
    Message& channelMapStereo();
    Message& volumeStereo(uint32_t volume);
    Message& timeval(uint32_t seconds, uint32_t microseconds);
    /** A property list of text values. */
    Message& properties(std::initializer_list<std::pair<const char*, const char*>> entries);
    /** The frame to send: header and values. */
    const std::vector<uint8_t>& frame();

  private:
    void put32(uint32_t value);
    std::vector<uint8_t> bytes_;
};

/** The header of a frame carrying `length` bytes of samples for `channel`, appended as-is. */
void sampleFrameHeader(uint8_t* header, uint32_t channel, uint32_t length);

/** Reads the tagged values of a command from the server. Every read checks its tag and the
 *  bytes left; after one failure all reads fail (nothing is read out of bounds). */
class Reader {
  public:
    Reader(const uint8_t* data, size_t length) : data_(data), left_(length) {}
    std::optional<uint32_t> u32();
    std::optional<uint64_t> u64(); // the unsigned 64-bit and microsecond tags
    std::optional<int64_t> s64();
    std::optional<bool> boolean();
    /** Skips a timeval. */
    bool skipTimeval();

  private:
    bool take(uint8_t tag, size_t bytes, const uint8_t*& at);
    const uint8_t* data_;
    size_t left_;
};

/** Collects bytes read from the socket and hands out whole frames. */
class FrameReader {
  public:
    struct Frame {
        uint32_t channel;
        const uint8_t* data;
        size_t length;
    };
    /** Room for at least `bytes` more; write there, then commit(). */
    uint8_t* space(size_t bytes);
    void commit(size_t bytes) { filled_ += bytes; }
    /** The next whole frame, valid until the next call; nothing when more bytes are needed.
     *  False in `ok` when the stream of frames is broken (an absurd length). */
    std::optional<Frame> next(bool& ok);

  private:
    std::vector<uint8_t> buffer_;
    size_t begin_ = 0;
    size_t filled_ = 0;
};

/** Where the session's server listens: PULSE_SERVER's local socket, else the user's runtime
 *  directory, else the system-wide one. Empty when PULSE_SERVER names only servers that are
 *  not a local socket (those are left to libpulse, through SDL). */
std::vector<std::string> serverSockets();

/** The cookie the server may ask for; zeros where there is none (a server of the same user
 *  takes the socket's credentials instead). */
std::vector<uint8_t> cookie();

} // namespace tarvo::engine::pulse
