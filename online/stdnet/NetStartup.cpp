#include "online/stdnet/NetStartup.h"

namespace xqstdnet {

namespace {
bool started = false;
}

bool NetStartup(AllocateCallback, FreeCallback, ReallocateCallback, bool) {
    started = true;
    return true;
}

void NetCleanup() { started = false; }

bool IsNetStarted() { return started; }

} // namespace xqstdnet
