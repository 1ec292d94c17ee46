#include "online/stdnet/Thread.h"

#include "online/stdnet/Runtime.h"

namespace xqstdnet {

namespace {
int32_t priorityMode = 1;
}

void SetThreadPriorityMode(int32_t mode) {
    priorityMode = mode;
}
int32_t GetThreadPriorityMode() {
    return priorityMode;
}

int32_t LowerThreadPriority(int32_t priority) {
    if (priority >= platform::THREAD_PRIORITY_TIME_CRITICAL) return platform::THREAD_PRIORITY_HIGHEST;
    if (priority >= 2) return platform::THREAD_PRIORITY_ABOVE_NORMAL;
    if (priority == 1) return platform::THREAD_PRIORITY_NORMAL;
    if (priority == 0) return platform::THREAD_PRIORITY_BELOW_NORMAL;
    return platform::THREAD_PRIORITY_LOWEST;
}

ZThread::ZThread(bool detached) : detached(detached) {
    if (detached) AddDetachedThread(1);
}

ZThread::~ZThread() {
    if (detached) AddDetachedThread(-1);
    // A joinable thread's owner joins before deleting; a detached one has let go of its handle.
    if (handle) handle->Detach();
}

void ZThread::Start() {
    if (handle) return;
    auto made = std::make_unique<platform::cSysThread>();
    if (!made->Create([this] { Entry(this); }, true, kStackSize)) return;
    handle = std::move(made);
    threadId = handle->Id();
    SetPriority(priorityMode);
    handle->Resume();
}

void ZThread::Entry(ZThread* self) {
    const bool isDetached = self->detached;
    self->Run();
    if (isDetached) {
        // Let go of the handle first: the object (and the handle with it) goes now.
        self->handle->Detach();
        delete self;
    }
}

void ZThread::Join() {
    if (!handle) return;
    handle->Join();
    handle.reset();
}

void ZThread::SetPriority(int32_t mode) {
    if (!handle) return;
    const int32_t own = platform::GetThreadPriorityById(platform::GetCurrentThreadId());
    platform::SetThreadPriorityById(threadId, mode == 1 ? LowerThreadPriority(own) : own);
}

} // namespace xqstdnet
