#include "core/thread/ThreadName.h"

#include "platform/thread/SysThread.h"

void SetThreadName(uint32_t threadId, const char* name) {
    if (threadId == 0xFFFFFFFFu)
        platform::SetCurrentThreadName(name);
    else
        platform::SetThreadNameById(threadId, name);
}
