// The C entry points of libbass.so. Each one validates its arguments first, records a specific
// error code for the calling thread, and lets no C++ exception out (an exception, e.g. out of
// memory, becomes BASS_ERROR_MEM or BASS_ERROR_UNKNOWN).
#include "bass.h"

#include "Engine.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

// Gives each entry point C linkage and default visibility, so its symbol is exported unmangled
// whatever visibility the rest of the library is built with.
#define BASS_API extern "C" __attribute__((visibility("default")))

using tarvo::engine::Engine;
using tarvo::engine::Source;
using tarvo::engine::Stream;

namespace {

/** The calling thread's last error: per thread by the interface's definition. */
int& lastError() {
    // Each thread gets its own code, starting at BASS_OK and kept until a later call on that
    // thread overwrites it.
    thread_local int code = BASS_OK;
    return code;
}

// Records `code` and hands back `result`, so an error path is a single return statement.
template <typename T> T fail(int code, T result) {
    lastError() = code;
    return result;
}

/** Runs `body`, turning any exception into an error code and `onError`. */
template <typename T, typename F> T guarded(T onError, F&& body) {
    // The body records its own error code on every path; only an escaping exception lands here,
    // where bad_alloc becomes BASS_ERROR_MEM and anything else BASS_ERROR_UNKNOWN, each returning
    // `onError`.
    try {
        return body();
    } catch (const std::bad_alloc&) {
        return fail(BASS_ERROR_MEM, onError);
    } catch (...) {
        return fail(BASS_ERROR_UNKNOWN, onError);
    }
}

/** The stream behind `handle`, or null with the error recorded. */
std::shared_ptr<Stream> streamFor(DWORD handle) {
    // The error is stored whether or not the lookup succeeds, so a found stream leaves whatever
    // find() reported. Callers that get null return at once without setting another code.
    int error = BASS_OK;
    auto stream = Engine::instance().find(handle, error);
    lastError() = error;
    return stream;
}

QWORD frameBytes(const Stream& s) {
    // Samples are 16-bit, so a frame is two bytes per channel: stereo gives 4 bytes, and 1000
    // frames are 4000 bytes.
    return static_cast<QWORD>(s.channels()) * 2;
}

// All bits set: the failure value of the byte-count entry points.
constexpr QWORD kBadQword = static_cast<QWORD>(-1);
constexpr DWORD kBadDword = static_cast<DWORD>(-1);

} // namespace

BASS_API DWORD BASS_GetVersion(void) {
    // Even this call clears the thread's last error.
    lastError() = BASS_OK;
    return BASS_VERSION;
}

BASS_API BOOL BASS_Init(int device, DWORD freq, DWORD /*flags*/, void* /*win*/,
                        const void* /*clsid*/) {
    return guarded<BOOL>(FALSE, [&]() -> BOOL {
        // Only devices -1, 0 and 1 are accepted.
        if (device < -1 || device > 1) {
            return fail(BASS_ERROR_DEVICE, FALSE);
        }
        // A frequency of 0 means 44100; any other value must lie in 8000..192000.
        if (freq != 0 && (freq < 8000 || freq > 192000)) {
            return fail(BASS_ERROR_ILLPARAM, FALSE);
        }
        int error = BASS_OK;
        const bool ok =
            Engine::instance().init(device, freq == 0 ? 44100 : static_cast<int>(freq), error);
        lastError() = error;
        return ok ? TRUE : FALSE;
    });
}

BASS_API BOOL BASS_Free(void) {
    return guarded<BOOL>(FALSE, [&]() -> BOOL {
        Engine::instance().free();
        lastError() = BASS_OK;
        return TRUE;
    });
}

BASS_API HSTREAM BASS_StreamCreateFile(BOOL mem, const void* file, QWORD offset, QWORD length,
                                       DWORD /*flags*/) {
    return guarded<HSTREAM>(0, [&]() -> HSTREAM {
        if (!file) {
            return fail(BASS_ERROR_ILLPARAM, HSTREAM{0});
        }
        Source source;
        source.inMemory = mem != FALSE;
        source.offset = offset;
        source.length = length;
        if (source.inMemory) {
            // An in-memory source needs a non-zero length. A file source needs a non-empty path,
            // and an empty one is reported as BASS_ERROR_FILEOPEN.
            if (length == 0) {
                return fail(BASS_ERROR_ILLPARAM, HSTREAM{0});
            }
            source.data = static_cast<const uint8_t*>(file);
        } else {
            source.path = static_cast<const char*>(file);
            if (source.path.empty()) {
                return fail(BASS_ERROR_FILEOPEN, HSTREAM{0});
            }
        }
        int error = BASS_OK;
        const HSTREAM handle = Engine::instance().createStream(source, error);
        lastError() = error;
        return handle;
    });
}

BASS_API BOOL BASS_StreamFree(HSTREAM handle) {
    return guarded<BOOL>(FALSE, [&]() -> BOOL {
        int error = BASS_OK;
        const bool ok = Engine::instance().freeStream(handle, error);
        lastError() = error;
        return ok ? TRUE : FALSE;
    });
}

BASS_API BOOL BASS_ChannelPlay(DWORD handle, BOOL restart) {
    return guarded<BOOL>(FALSE, [&]() -> BOOL {
        auto s = streamFor(handle);
        if (!s) {
            return FALSE;
        }
        // The request is handed to the stream before the output is woken, so the render that
        // follows already sees it.
        s->play(restart != FALSE);
        Engine::instance().wakeOutput(*s);
        return TRUE;
    });
}

BASS_API BOOL BASS_ChannelPause(DWORD handle) {
    return guarded<BOOL>(FALSE, [&]() -> BOOL {
        auto s = streamFor(handle);
        if (!s) {
            return FALSE;
        }
        // Pausing a stream that is not playing fails with BASS_ERROR_NOPAUSE, and the output is
        // not touched.
        if (!s->pause()) {
            return fail(BASS_ERROR_NOPAUSE, FALSE);
        }
        Engine::instance().silenceRested(*s);
        return TRUE;
    });
}

BASS_API BOOL BASS_ChannelStop(DWORD handle) {
    return guarded<BOOL>(FALSE, [&]() -> BOOL {
        auto s = streamFor(handle);
        if (!s) {
            return FALSE;
        }
        s->stop();
        Engine::instance().silenceRested(*s);
        return TRUE;
    });
}

BASS_API QWORD BASS_ChannelGetLength(DWORD handle) {
    return guarded<QWORD>(kBadQword, [&]() -> QWORD {
        auto s = streamFor(handle);
        if (!s) {
            return kBadQword;
        }
        // Length in bytes is frames times frame size: 44100 stereo frames give 176400 bytes.
        return static_cast<QWORD>(s->lengthFrames()) * frameBytes(*s);
    });
}

BASS_API QWORD BASS_ChannelGetPosition(DWORD handle) {
    return guarded<QWORD>(kBadQword, [&]() -> QWORD {
        auto s = streamFor(handle);
        if (!s) {
            return kBadQword;
        }
        return static_cast<QWORD>(s->positionFrames()) * frameBytes(*s);
    });
}

BASS_API BOOL BASS_ChannelSetPosition(DWORD handle, QWORD pos) {
    return guarded<BOOL>(FALSE, [&]() -> BOOL {
        auto s = streamFor(handle);
        if (!s) {
            return FALSE;
        }
        // A byte offset is rounded down to a whole frame: byte 10 of a stereo stream is frame 2. A
        // frame equal to the length, the very end, is accepted.
        const QWORD frame = pos / frameBytes(*s);
        if (frame > static_cast<QWORD>(s->lengthFrames())) {
            return fail(BASS_ERROR_POSITION, FALSE);
        }
        s->setPosition(static_cast<int64_t>(frame));
        return TRUE;
    });
}

BASS_API BOOL BASS_ChannelSetAttributes(DWORD handle, int freq, int volume, int pan) {
    return guarded<BOOL>(FALSE, [&]() -> BOOL {
        auto s = streamFor(handle);
        if (!s) {
            return FALSE;
        }
        // All three are checked before any is applied.
        if ((freq != 0 && (freq < 100 || freq > 100000)) ||
            (volume != -1 && (volume < 0 || volume > 100)) ||
            (pan != -101 && (pan < -100 || pan > 100))) {
            return fail(BASS_ERROR_ILLPARAM, FALSE);
        }
        // The out-of-range check covers all three values before any is stored. Each sentinel (freq
        // 0, volume -1, pan -101) leaves that attribute as it is.
        if (freq != 0) {
            s->setFrequency(freq);
        }
        if (volume != -1) {
            s->setVolume(volume);
        }
        if (pan != -101) {
            s->setPan(pan);
        }
        return TRUE;
    });
}

BASS_API BOOL BASS_ChannelGetAttributes(DWORD handle, DWORD* freq, DWORD* volume, int* pan) {
    return guarded<BOOL>(FALSE, [&]() -> BOOL {
        auto s = streamFor(handle);
        if (!s) {
            return FALSE;
        }
        // Any out-pointer may be null, and that attribute is then skipped.
        if (freq) {
            *freq = static_cast<DWORD>(s->frequency());
        }
        if (volume) {
            *volume = static_cast<DWORD>(s->volume());
        }
        if (pan) {
            *pan = s->pan();
        }
        return TRUE;
    });
}

BASS_API DWORD BASS_ChannelGetData(DWORD handle, void* buffer, DWORD length) {
    return guarded<DWORD>(kBadDword, [&]() -> DWORD {
        auto s = streamFor(handle);
        if (!s) {
            return kBadDword;
        }
        // A spectrum request fills size/2 floats: FFT1024 writes 512 floats, and the return value
        // is 2048 bytes.
        if (length == BASS_DATA_FFT1024 || length == BASS_DATA_FFT512) {
            if (!buffer) {
                return fail(BASS_ERROR_ILLPARAM, kBadDword);
            }
            const int size = length == BASS_DATA_FFT1024 ? 1024 : 512;
            s->spectrum(size, static_cast<float*>(buffer));
            return static_cast<DWORD>(size / 2 * sizeof(float));
        }
        // A length with either of the top two bits set is a flag request, not a byte count, and
        // the only flag requests served are the two FFT sizes above.
        if (length & 0xC0000000u) {
            return fail(BASS_ERROR_ILLPARAM, kBadDword); // another FFT size or a float request
        }
        const QWORD perFrame = frameBytes(*s);
        // BASS_DATA_AVAILABLE returns, in bytes, the most that a read can give; nothing is copied.
        if (length == BASS_DATA_AVAILABLE) {
            return static_cast<DWORD>(s->maxReadable() * perFrame);
        }
        if (!buffer) {
            return fail(BASS_ERROR_ILLPARAM, kBadDword);
        }
        // The byte count is cut down to whole frames: 1001 bytes of stereo asks for 250 frames.
        // The result counts only the frames actually copied.
        const size_t frames = s->readAudible(static_cast<int16_t*>(buffer), length / perFrame);
        return static_cast<DWORD>(frames * perFrame);
    });
}

BASS_API DWORD BASS_ChannelIsActive(DWORD handle) {
    // An unknown handle or an exception reads as stopped; the error code shows which case it was.
    return guarded<DWORD>(BASS_ACTIVE_STOPPED, [&]() -> DWORD {
        auto s = streamFor(handle);
        if (!s) {
            return BASS_ACTIVE_STOPPED;
        }
        return s->activity();
    });
}

BASS_API double BASS_ChannelBytes2Seconds(DWORD handle, QWORD pos) {
    return guarded<double>(-1.0, [&]() -> double {
        auto s = streamFor(handle);
        if (!s) {
            return -1.0;
        }
        // Seconds are bytes divided by bytes per second: 176400 bytes of 44100 Hz stereo give 1.0.
        return static_cast<double>(pos) /
               static_cast<double>(frameBytes(*s) * static_cast<QWORD>(s->sampleRate()));
    });
}

BASS_API int BASS_ErrorGetCode(void) {
    // Reading the code does not reset it.
    return lastError();
}
