/*
 * Hands the engine the FFmpeg plugin's open function from one plugin object shared by every call,
 * or null where it cannot load.
 */
#include "FfmpegPlugin.h"

#include "Plugin.h"

#include <cstdio>
#include <mutex>

namespace tarvo::engine {

OpenFfmpegDecoderFn ffmpegPlugin() {
    static Plugin plugin(kFfmpegPluginFile, kFfmpegOpenSymbol);
    static std::once_flag told;
    const auto open = reinterpret_cast<OpenFfmpegDecoderFn>(plugin.entry());
    if (!open) {
        // The message prints once per process, however many calls find no entry point.
        std::call_once(told, [] {
            std::fprintf(stderr, "libbass: %s; only MPEG audio plays\n", plugin.failure().c_str());
        });
    }
    return open;
}

} // namespace tarvo::engine
