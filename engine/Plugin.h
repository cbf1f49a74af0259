// Engine plugins: shared objects beside the engine's own binary that bring in large libraries
// (FFmpeg, SDL2) only when the engine first needs them, so that a process that never needs
// them never maps them. Each exports one C entry point and nothing else.
#pragma once

#include <mutex>
#include <string>

#define TARVO_PLUGIN_EXPORT __attribute__((visibility("default")))

namespace tarvo::engine {

/**
 * One plugin: `file` in the directory of the binary this code is in (libbass.so in the player,
 * the test program where the engine's parts are linked in statically), mapped on the first
 * call of entry() and kept for the life of the process: the libraries it brings keep state and
 * may keep threads.
 */
class Plugin {
  public:
    Plugin(const char* file, const char* entryName) : file_(file), entryName_(entryName) {}
    Plugin(const Plugin&) = delete;
    Plugin& operator=(const Plugin&) = delete;

    /** The entry point; null where the plugin or its entry point cannot be loaded. Thread-safe. */
    void* entry();
    /** Why entry() is null: the file and the loader's reason. */
    const std::string& failure();

  private:
    void load();

    const char* file_;
    const char* entryName_;
    std::once_flag once_;
    void* entry_ = nullptr;
    std::string failure_;
};

} // namespace tarvo::engine
