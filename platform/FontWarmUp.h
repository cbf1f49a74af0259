#pragma once

#include <thread>

namespace platform {

// Reads the system's font configuration (fontconfig's files and caches) on a thread of its
// own while the program does other start-up work; the first text the program lays out then
// finds it read. Joined when it goes, or by wait().
class FontWarmUp {
  public:
    FontWarmUp();
    ~FontWarmUp() { wait(); }
    FontWarmUp(const FontWarmUp&) = delete;
    FontWarmUp& operator=(const FontWarmUp&) = delete;

    void wait();

  private:
    std::thread thread_;
};

} // namespace platform
