#include "SdlPlugin.h"

namespace tarvo::engine {

std::unique_ptr<Output> Output::openSdl(RenderFn fn, void* context, int rate, bool dummyFallback,
                                        std::string& error) {
    static Plugin plugin(kSdlPluginFile, kSdlOpenSymbol);
    const auto open = reinterpret_cast<OpenSdlOutputFn>(plugin.entry());
    if (!open) {
        error = plugin.failure(); // the engine says it once, as it says there is no device
        return nullptr;
    }
    return std::unique_ptr<Output>(open(fn, context, rate, dummyFallback, &error));
}

} // namespace tarvo::engine
