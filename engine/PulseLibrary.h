// libpulse, the sound server's client library, looked up at run time as SDL looks it up: the
// engine neither links it nor maps it where no sound server is used. The types come from its
// headers; the functions from libpulse.so.0.
#pragma once

#include <pulse/pulseaudio.h>

namespace tarvo::engine {

// An X-macro naming each libpulse function that is looked up at run time; each use passes a macro
// X that is applied to every name in turn. Because both the struct's members and the loader's
// dlsym calls come from this one list, adding a name here both declares its pointer and makes
// pulseLibrary() look it up, and the two can never fall out of step. Every name must be declared
// by pulse/pulseaudio.h, since each pointer's type is taken from that declaration. A name that
// libpulse.so.0 does not export makes pulseLibrary() return null for the whole library.
#define TARVO_PULSE_FUNCTIONS(X)                                                                   \
    X(pa_threaded_mainloop_new)                                                                    \
    X(pa_threaded_mainloop_free)                                                                   \
    X(pa_threaded_mainloop_start)                                                                  \
    X(pa_threaded_mainloop_stop)                                                                   \
    X(pa_threaded_mainloop_lock)                                                                   \
    X(pa_threaded_mainloop_unlock)                                                                 \
    X(pa_threaded_mainloop_wait)                                                                   \
    X(pa_threaded_mainloop_signal)                                                                 \
    X(pa_threaded_mainloop_get_api)                                                                \
    X(pa_threaded_mainloop_set_name)                                                               \
    X(pa_context_new)                                                                              \
    X(pa_context_connect)                                                                          \
    X(pa_context_disconnect)                                                                       \
    X(pa_context_unref)                                                                            \
    X(pa_context_get_state)                                                                        \
    X(pa_context_set_state_callback)                                                               \
    X(pa_context_errno)                                                                            \
    X(pa_strerror)                                                                                 \
    X(pa_stream_new)                                                                               \
    X(pa_stream_set_state_callback)                                                                \
    X(pa_stream_set_write_callback)                                                                \
    X(pa_stream_connect_playback)                                                                  \
    X(pa_stream_disconnect)                                                                        \
    X(pa_stream_unref)                                                                             \
    X(pa_stream_get_state)                                                                         \
    X(pa_stream_get_buffer_attr)                                                                   \
    X(pa_stream_begin_write)                                                                       \
    X(pa_stream_write)                                                                             \
    X(pa_stream_flush)                                                                             \
    X(pa_stream_cork)                                                                              \
    X(pa_stream_get_latency)                                                                       \
    X(pa_stream_writable_size)                                                                     \
    X(pa_stream_update_timing_info)                                                                \
    X(pa_operation_unref)

// A table of function pointers, one per name in TARVO_PULSE_FUNCTIONS, each null until
// pulseLibrary() fills it. Callers get the table only through pulseLibrary(), which hands it out
// only once every member is set, so a caller holding a non-null table may call any member without
// checking it first.
struct PulseLibrary {
// The global scope in decltype(&::name) picks libpulse's own declaration rather than the member
// being declared with the same name. Each pointer therefore has exactly the function's type, so a
// call through it is checked against the real signature, and the loader's cast in pulseLibrary()
// uses the same type.
#define TARVO_PULSE_MEMBER(name) decltype(&::name) name = nullptr;
    // Expands into one member per listed function, in the order of the list.
    TARVO_PULSE_FUNCTIONS(TARVO_PULSE_MEMBER)
#undef TARVO_PULSE_MEMBER
};

/** libpulse, loaded on the first call and kept for the process; null where libpulse.so.0 or one
 *  of its functions is missing. Thread-safe. */
const PulseLibrary* pulseLibrary();

} // namespace tarvo::engine
