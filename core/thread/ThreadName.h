#pragma once
// Names a thread for debuggers and system tools; a debugging aid with no other effect.
#include <cstdint>

// threadId -1 (0xFFFFFFFF) names the calling thread; an unknown id changes nothing.
void SetThreadName(uint32_t threadId, const char* name);
