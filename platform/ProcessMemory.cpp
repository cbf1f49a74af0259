/*
 * Limits glibc malloc to a single arena, shared by all threads.
 */
#include "ProcessMemory.h"

#include <malloc.h>

namespace platform {

void shareOneHeap() {
    mallopt(M_ARENA_MAX, 1);
}

} // namespace platform
