#pragma once

namespace platform {

// Has every thread allocate from the process's one heap. By default glibc gives threads that
// allocate heaps of their own, each keeping its pages; the player's threads allocate little.
void shareOneHeap();

} // namespace platform
