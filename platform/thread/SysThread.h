#pragma once
// Threads with the Windows model the engine expects: a thread may be created suspended and resumed
// later, with a stack of a size its creator asks for, has a 32-bit id known to its creator, a
// priority on the Windows scale and an affinity mask. Priorities are best effort: Linux only lets a privileged process
// raise a thread above normal, so a refused change is reported and otherwise ignored.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <pthread.h>

namespace platform {

// Thread priorities with the values of the Windows constants.
constexpr int32_t THREAD_PRIORITY_IDLE = -15;
constexpr int32_t THREAD_PRIORITY_LOWEST = -2;
constexpr int32_t THREAD_PRIORITY_BELOW_NORMAL = -1;
constexpr int32_t THREAD_PRIORITY_NORMAL = 0;
constexpr int32_t THREAD_PRIORITY_ABOVE_NORMAL = 1;
constexpr int32_t THREAD_PRIORITY_HIGHEST = 2;
constexpr int32_t THREAD_PRIORITY_TIME_CRITICAL = 15;

// The kernel's id of the calling thread; never 0.
uint32_t GetCurrentThreadId();

// Names the calling thread for debuggers and tools (at most 15 characters are kept).
bool SetCurrentThreadName(const char* name);
// Names another thread of this process by its id.
bool SetThreadNameById(uint32_t threadId, const char* name);
// Sets the priority of a thread of this process by its id; false when the system refuses.
bool SetThreadPriorityById(uint32_t threadId, int32_t priority);
// The priority of a thread of this process on the Windows scale, read back from its nice value
// relative to the process's main thread (THREAD_PRIORITY_NORMAL when it cannot be read).
int32_t GetThreadPriorityById(uint32_t threadId);
// Restricts a thread of this process (0: the calling thread) to the processors of the mask.
bool SetThreadAffinityById(uint32_t threadId, uint64_t processorMask);

class cSysThread {
public:
    cSysThread() = default;
    // Joins a thread that is still running (resuming it first when it never ran).
    ~cSysThread();
    cSysThread(const cSysThread&) = delete;
    cSysThread& operator=(const cSysThread&) = delete;

    // Starts a thread running body. A suspended thread exists (and has its id) but waits until
    // Resume before it calls body. A stack size of 0 takes the system's default; any other is the
    // size of the thread's stack in bytes (rounded up to whole pages, and raised to the system's
    // least). Returns false when the system cannot create the thread.
    bool Create(std::function<void()> body, bool suspended, size_t stackSize = 0);
    // Lets a suspended thread run; no effect on a running one.
    void Resume();
    // Waits until the thread has ended.
    void Join();
    // Lets the thread run on without an owner: it may then delete the object that started it.
    void Detach();

    bool IsCreated() const { return joinable; }
    uint32_t Id() const { return id; }
    bool SetPriority(int32_t priority) { return SetThreadPriorityById(id, priority); }
    bool SetAffinity(uint64_t processorMask) { return SetThreadAffinityById(id, processorMask); }
    bool SetName(const char* name) { return SetThreadNameById(id, name); }

private:
    struct cGate;
    struct cStart;
    static void* Entry(void* start);
    // Posix threads, not std::thread: only they take a stack size.
    pthread_t thread{};
    bool joinable = false;
    std::shared_ptr<cGate> gate;
    uint32_t id = 0;
};

} // namespace platform
