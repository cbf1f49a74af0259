/*
 * Loads libpulse.so.0 once per process and fills a PulseLibrary with a dlsym lookup for each
 * function in TARVO_PULSE_FUNCTIONS. The table is returned only when every lookup succeeded; the
 * once_flag never retries, so a failure yields null for the rest of the process.
 */
#include "PulseLibrary.h"

#include <dlfcn.h>

#include <mutex>

namespace tarvo::engine {

const PulseLibrary* pulseLibrary() {
    static std::once_flag once;
    static PulseLibrary library;
    static bool loaded = false;
    std::call_once(once, [] {
        // Never closed: libpulse keeps per-process state once used.
        void* handle = dlopen("libpulse.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            return;
        }
        bool complete = true;
// Keeps going after a failed lookup but leaves complete false, so one missing symbol hides the
// whole table.
#define TARVO_PULSE_LOAD(name)                                                                     \
    library.name = reinterpret_cast<decltype(&::name)>(dlsym(handle, #name));                      \
    complete = complete && library.name != nullptr;
        TARVO_PULSE_FUNCTIONS(TARVO_PULSE_LOAD)
#undef TARVO_PULSE_LOAD
        loaded = complete;
    });
    return loaded ? &library : nullptr;
}

} // namespace tarvo::engine
