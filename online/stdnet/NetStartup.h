#pragma once
// Minimal: answers true and keeps no state until the socket layer over the online service exists.
#include <cstdint>

namespace xqstdnet {

using AllocateCallback = void* (*)(uint32_t);
using FreeCallback = void (*)(void*);
using ReallocateCallback = void* (*)(void*, uint32_t);

// Starts the socket layer with the library's memory callbacks.
bool NetStartup(AllocateCallback allocate, FreeCallback free, ReallocateCallback reallocate, bool startNetwork);
// Stops what NetStartup started.
void NetCleanup();
// Whether the socket layer is started (for tests of the start count).
bool IsNetStarted();

} // namespace xqstdnet
