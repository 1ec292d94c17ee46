#pragma once
// The library's thread: Run is the body. A detached thread deletes itself when Run returns and is
// counted until then, so the library's shut-down can wait for every detached thread.
#include "online/stdnet/MemoryPooledObject.h"
#include "platform/thread/SysThread.h"

#include <cstdint>
#include <memory>

namespace xqstdnet {

// Mode 1 starts threads one priority step below their creator; any other mode keeps its priority.
void SetThreadPriorityMode(int32_t mode);
int32_t GetThreadPriorityMode();
// One step down the Windows priority scale.
int32_t LowerThreadPriority(int32_t priority);

class ZThread : public ZMemoryPooledObject {
public:
    explicit ZThread(bool detached);
    ~ZThread() override;
    ZThread(const ZThread&) = delete;
    ZThread& operator=(const ZThread&) = delete;

    // Creates the thread suspended with a stack of kStackSize bytes, applies the default priority
    // mode and lets it run. A thread that cannot be made is not reported: Join and SetPriority then
    // do nothing.
    void Start();
    void Join();
    void SetPriority(int32_t mode);
    uint32_t GetThreadId() const { return threadId; }
    bool IsDetached() const { return detached; }

    static constexpr uint32_t kStackSize = 65536;

protected:
    virtual void Run() = 0;

private:
    static void Entry(ZThread* self);

    std::unique_ptr<platform::cSysThread> handle;
    uint32_t threadId = 0;
    bool detached;
};

} // namespace xqstdnet
