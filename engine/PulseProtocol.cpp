/*
 * Encodes and decodes the PulseAudio native protocol for one playback stream. Message appends
 * tagged big-endian values after a zeroed 20-byte descriptor, and frame() fills in the length
 * last, so it must be called after the final value is added. FrameReader gathers socket bytes
 * through space() then commit(), and next() cuts out whole frames. A Reader then walks a frame's
 * values tag by tag and stops for good at the first mismatch. serverSockets() and cookie() use
 * environment variables to find where to connect and what to authenticate with.
 */
#include "PulseProtocol.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace tarvo::engine::pulse {

namespace {

// Every value on the wire starts with one of these one-byte tags, and Reader::take compares the
// first byte against the tag it expects.
enum Tag : uint8_t {
    kTagString = 't',
    kTagNullString = 'N',
    kTagU32 = 'L',
    kTagU8 = 'B',
    kTagU64 = 'R',
    kTagS64 = 'r',
    kTagSampleSpec = 'a',
    kTagArbitrary = 'x',
    kTagTrue = '1',
    kTagFalse = '0',
    kTagTimeval = 'T',
    kTagUsec = 'U',
    kTagChannelMap = 'm',
    kTagVolumes = 'v',
    kTagProperties = 'P',
};

constexpr uint8_t kSampleFloat32Le = 5;
constexpr uint8_t kPositionFrontLeft = 1;
constexpr uint8_t kPositionFrontRight = 2;

// Big-endian, four bytes at `at`: for example, 0x00000104 is stored as 00 00 01 04.
uint32_t load32(const uint8_t* at) {
    return (uint32_t{at[0]} << 24) | (uint32_t{at[1]} << 16) | (uint32_t{at[2]} << 8) | at[3];
}

void store32(uint8_t* at, uint32_t value) {
    at[0] = static_cast<uint8_t>(value >> 24);
    at[1] = static_cast<uint8_t>(value >> 16);
    at[2] = static_cast<uint8_t>(value >> 8);
    at[3] = static_cast<uint8_t>(value);
}

// An unset variable and a set-but-empty one both come back empty, so callers test empty().
std::string env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

} // namespace

// Only the channel is set in the zeroed descriptor; frame() writes the length. The command and tag
// become two tagged u32 values, 10 bytes in all, which matches kCommandHeaderBytes.
Message::Message(Command command, uint32_t tag) : bytes_(kDescriptorBytes, 0) {
    store32(bytes_.data() + 4, kControlChannel);
    u32(command);
    u32(tag);
}

// Appends without a tag, for the parts inside tagged values.
void Message::put32(uint32_t value) {
    const size_t at = bytes_.size();
    bytes_.resize(at + 4);
    store32(bytes_.data() + at, value);
}

Message& Message::u8(uint8_t value) {
    bytes_.push_back(kTagU8);
    bytes_.push_back(value);
    return *this;
}

Message& Message::u32(uint32_t value) {
    bytes_.push_back(kTagU32);
    put32(value);
    return *this;
}

Message& Message::boolean(bool value) {
    bytes_.push_back(value ? kTagTrue : kTagFalse);
    return *this;
}

// A string is copied with its terminator, so "ab" takes 4 bytes: tag, 'a', 'b', 0.
Message& Message::string(const char* value) {
    if (!value) {
        bytes_.push_back(kTagNullString);
        return *this;
    }
    bytes_.push_back(kTagString);
    bytes_.insert(bytes_.end(), value, value + std::strlen(value) + 1);
    return *this;
}

Message& Message::arbitrary(const void* data, size_t length) {
    bytes_.push_back(kTagArbitrary);
    put32(static_cast<uint32_t>(length));
    const auto* begin = static_cast<const uint8_t*>(data);
    bytes_.insert(bytes_.end(), begin, begin + length);
    return *this;
}

// The layout is tag, format, channel count 2, then the rate as 32 bits.
Message& Message::sampleSpecFloatStereo(uint32_t rate) {
    bytes_.insert(bytes_.end(), {kTagSampleSpec, kSampleFloat32Le, 2});
    put32(rate);
    return *this;
}

Message& Message::channelMapStereo() {
    bytes_.insert(bytes_.end(), {kTagChannelMap, 2, kPositionFrontLeft, kPositionFrontRight});
    return *this;
}

// The count 2 is followed by the same volume for each channel.
Message& Message::volumeStereo(uint32_t volume) {
    bytes_.insert(bytes_.end(), {kTagVolumes, 2});
    put32(volume);
    put32(volume);
    return *this;
}

Message& Message::timeval(uint32_t seconds, uint32_t microseconds) {
    bytes_.push_back(kTagTimeval);
    put32(seconds);
    put32(microseconds);
    return *this;
}

// Each entry is written as the key string, a tagged u32 length, then an arbitrary value of that
// length. A null string ends the list. For the value "x", the length is 2.
Message& Message::properties(std::initializer_list<std::pair<const char*, const char*>> entries) {
    bytes_.push_back(kTagProperties);
    for (const auto& [key, value] : entries) {
        const size_t length = std::strlen(value) + 1; // text values carry their terminator
        string(key);
        u32(static_cast<uint32_t>(length));
        arbitrary(value, length);
    }
    string(nullptr);
    return *this;
}

// The length counts only the bytes after the descriptor, so a bare command gives 10. A later call
// after more values rewrites it.
const std::vector<uint8_t>& Message::frame() {
    store32(bytes_.data(), static_cast<uint32_t>(bytes_.size() - kDescriptorBytes));
    return bytes_;
}

// `header` needs 20 bytes; the offsets and flags stay zero.
void sampleFrameHeader(uint8_t* header, uint32_t channel, uint32_t length) {
    std::memset(header, 0, kDescriptorBytes); // offset 0, seek relative to the last write
    store32(header, length);
    store32(header + 4, channel);
}

// `bytes` excludes the tag. On a failure, left_ becomes 0, so every later read fails too.
bool Reader::take(uint8_t tag, size_t bytes, const uint8_t*& at) {
    if (left_ < 1 + bytes || data_[0] != tag) {
        left_ = 0;
        return false;
    }
    at = data_ + 1;
    data_ += 1 + bytes;
    left_ -= 1 + bytes;
    return true;
}

std::optional<uint32_t> Reader::u32() {
    const uint8_t* at = nullptr;
    if (!take(kTagU32, 4, at)) {
        return std::nullopt;
    }
    return load32(at);
}

std::optional<uint64_t> Reader::u64() {
    const uint8_t* at = nullptr;
    // The left_ check guards the peek at data_[0]. Both tags carry 8 bytes.
    if (left_ == 0 || !take(data_[0] == kTagUsec ? kTagUsec : kTagU64, 8, at)) {
        return std::nullopt;
    }
    return (uint64_t{load32(at)} << 32) | load32(at + 4);
}

std::optional<int64_t> Reader::s64() {
    const uint8_t* at = nullptr;
    if (!take(kTagS64, 8, at)) {
        return std::nullopt;
    }
    return static_cast<int64_t>((uint64_t{load32(at)} << 32) | load32(at + 4));
}

std::optional<bool> Reader::boolean() {
    const uint8_t* at = nullptr;
    // Peeking first keeps a false value from failing the true take. If neither tag matches, the
    // false take fails and ends the reader.
    if (left_ > 0 && data_[0] == kTagTrue && take(kTagTrue, 0, at)) {
        return true;
    }
    if (take(kTagFalse, 0, at)) {
        return false;
    }
    return std::nullopt;
}

bool Reader::skipTimeval() {
    const uint8_t* at = nullptr;
    return take(kTagTimeval, 8, at);
}

// Reclaims space when everything has been consumed, compacts before growing, and grows only as a
// last resort. For example, with size 100, begin 60, filled 90 and a request for 20, there is only
// 10 bytes of room, so 30 bytes move to the front and no growth is needed. Both the move and the
// growth invalidate earlier Frame pointers.
uint8_t* FrameReader::space(size_t bytes) {
    if (begin_ > 0 && begin_ == filled_) {
        begin_ = filled_ = 0;
    }
    if (buffer_.size() - filled_ < bytes && begin_ > 0) {
        // Move what is left to the front before growing.
        std::memmove(buffer_.data(), buffer_.data() + begin_, filled_ - begin_);
        filled_ -= begin_;
        begin_ = 0;
    }
    if (buffer_.size() - filled_ < bytes) {
        buffer_.resize(filled_ + bytes);
    }
    return buffer_.data() + filled_;
}

// Returning nothing with ok still true means more bytes are needed. Checking the length first
// keeps kDescriptorBytes + length bounded.
std::optional<FrameReader::Frame> FrameReader::next(bool& ok) {
    ok = true;
    const size_t available = filled_ - begin_;
    if (available < kDescriptorBytes) {
        return std::nullopt;
    }
    const uint8_t* header = buffer_.data() + begin_;
    const uint32_t length = load32(header);
    if (length > kMaxIncomingFrame) {
        ok = false;
        return std::nullopt;
    }
    if (available < kDescriptorBytes + length) {
        return std::nullopt;
    }
    // The consumed bytes stay in place until space() reclaims them.
    begin_ += kDescriptorBytes + length;
    return Frame{load32(header + 4), header + kDescriptorBytes, length};
}

// When PULSE_SERVER is set, it alone decides: only absolute paths survive. For example,
// "{h}unix:/p/native tcp:x" gives just "/p/native".
std::vector<std::string> serverSockets() {
    std::vector<std::string> sockets;
    const std::string listed = env("PULSE_SERVER");
    if (!listed.empty()) {
        std::istringstream entries(listed);
        std::string entry;
        while (entries >> entry) {
            if (entry.front() == '{') { // "{machine}" limits an entry to one machine
                const size_t close = entry.find('}');
                // Without a closing brace, the entry becomes empty and is dropped.
                entry = close == std::string::npos ? std::string() : entry.substr(close + 1);
            }
            if (entry.rfind("unix:", 0) == 0) {
                entry.erase(0, 5);
            }
            if (!entry.empty() && entry.front() == '/') {
                sockets.push_back(entry);
            }
        }
        return sockets;
    }
    // Otherwise there is at most one per-user socket, and the system-wide path always comes last.
    if (const std::string runtime = env("PULSE_RUNTIME_PATH"); !runtime.empty()) {
        sockets.push_back(runtime + "/native");
    } else if (const std::string user = env("XDG_RUNTIME_DIR"); !user.empty()) {
        sockets.push_back(user + "/pulse/native");
    }
    sockets.emplace_back("/var/run/pulse/native"); // a system-wide server
    return sockets;
}

// The first file that yields all 256 bytes wins. A short read resets the bytes to zeros before the
// next file is tried. The 'e' in the mode is glibc's close-on-exec flag.
std::vector<uint8_t> cookie() {
    std::vector<std::string> files;
    if (const std::string named = env("PULSE_COOKIE"); !named.empty()) {
        files.push_back(named);
    }
    const std::string home = env("HOME");
    const std::string config = env("XDG_CONFIG_HOME");
    if (!config.empty()) {
        files.push_back(config + "/pulse/cookie");
    } else if (!home.empty()) {
        files.push_back(home + "/.config/pulse/cookie");
    }
    if (!home.empty()) {
        files.push_back(home + "/.pulse-cookie");
    }
    std::vector<uint8_t> bytes(kCookieLength, 0);
    for (const std::string& name : files) {
        if (FILE* file = std::fopen(name.c_str(), "rbe")) {
            const bool whole = std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
            std::fclose(file);
            if (whole) {
                return bytes;
            }
            std::fill(bytes.begin(), bytes.end(), 0);
        }
    }
    return bytes;
}

} // namespace tarvo::engine::pulse
