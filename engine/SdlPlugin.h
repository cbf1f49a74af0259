// The meeting point of the engine and libbass-sdl.so, the SDL2 output in a shared object of its
// own. The engine maps it (and with it SDL2's closure: ALSA, Wayland, X11 extensions,
// libsamplerate, ...) only when it plays through SDL: on another driver than PulseAudio, or
// where no PulseAudio server answers. A process that plays through the sound server or on the
// silent device never maps SDL2.
#pragma once

#include "Output.h"
#include "Plugin.h"

#include <string>

namespace tarvo::engine {

/** The plugin's one entry point: Output::openSdl's work. Null with `*error` saying why. */
using OpenSdlOutputFn = Output* (*)(RenderFn fn, void* context, int rate, bool dummyFallback,
                                    std::string* error);
inline constexpr const char* kSdlPluginFile = "libbass-sdl.so";
inline constexpr const char* kSdlOpenSymbol = "tarvo_sdl_open_output";

} // namespace tarvo::engine

extern "C" TARVO_PLUGIN_EXPORT tarvo::engine::Output*
tarvo_sdl_open_output(tarvo::engine::RenderFn fn, void* context, int rate, bool dummyFallback,
                      std::string* error);
