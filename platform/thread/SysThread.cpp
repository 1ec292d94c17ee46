#include "platform/thread/SysThread.h"

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <limits.h>
#include <memory>
#include <mutex>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr size_t kMaxNameLength = 15;

// Windows priorities mapped onto nice values relative to the process's own.
int32_t NiceOffset(int32_t priority) {
    if (priority <= THREAD_PRIORITY_IDLE) return 19;
    if (priority >= THREAD_PRIORITY_TIME_CRITICAL) return -20;
    return std::clamp(priority, THREAD_PRIORITY_LOWEST, THREAD_PRIORITY_HIGHEST) * -5;
}

} // namespace

// The start handshake: the new thread publishes its id, then waits until it may run.
struct cSysThread::cGate {
    std::mutex mutex;
    std::condition_variable changed;
    uint32_t id = 0;
    bool released = false;
};

uint32_t GetCurrentThreadId() {
    // Asked on every random draw and lock: the system call is made once per thread.
    thread_local const auto id = static_cast<uint32_t>(syscall(SYS_gettid));
    return id;
}

bool SetCurrentThreadName(const char* name) {
    if (!name) return false;
    char shortName[kMaxNameLength + 1] = {};
    std::strncpy(shortName, name, kMaxNameLength);
    return pthread_setname_np(pthread_self(), shortName) == 0;
}

bool SetThreadNameById(uint32_t threadId, const char* name) {
    if (!name) return false;
    if (threadId == 0 || threadId == GetCurrentThreadId()) return SetCurrentThreadName(name);
    char path[64];
    std::snprintf(path, sizeof(path), "/proc/self/task/%u/comm", threadId);
    FILE* comm = std::fopen(path, "w");
    if (!comm) return false;
    char shortName[kMaxNameLength + 1] = {};
    std::strncpy(shortName, name, kMaxNameLength);
    const bool written = std::fputs(shortName, comm) >= 0;
    return std::fclose(comm) == 0 && written;
}

bool SetThreadPriorityById(uint32_t threadId, int32_t priority) {
    errno = 0;
    const int processNice = getpriority(PRIO_PROCESS, 0);
    if (processNice == -1 && errno != 0) return false;
    const int nice = std::clamp(processNice + NiceOffset(priority), -20, 19);
    return setpriority(PRIO_PROCESS, static_cast<id_t>(threadId), nice) == 0;
}

int32_t GetThreadPriorityById(uint32_t threadId) {
    errno = 0;
    const int processNice = getpriority(PRIO_PROCESS, static_cast<id_t>(getpid()));
    if (processNice == -1 && errno != 0) return THREAD_PRIORITY_NORMAL;
    errno = 0;
    const int threadNice = getpriority(PRIO_PROCESS, static_cast<id_t>(threadId));
    if (threadNice == -1 && errno != 0) return THREAD_PRIORITY_NORMAL;
    // The inverse of NiceOffset: steps of 5 between lowest and highest, the far ends beyond.
    const int offset = threadNice - processNice;
    if (offset >= 15) return THREAD_PRIORITY_IDLE;
    if (offset <= -15) return THREAD_PRIORITY_TIME_CRITICAL;
    return std::clamp((-offset + (offset < 0 ? 2 : -2)) / 5, THREAD_PRIORITY_LOWEST, THREAD_PRIORITY_HIGHEST);
}

bool SetThreadAffinityById(uint32_t threadId, uint64_t processorMask) {
    cpu_set_t set;
    CPU_ZERO(&set);
    for (int cpu = 0; cpu < 64; ++cpu)
        if (processorMask & (uint64_t{1} << cpu)) CPU_SET(cpu, &set);
    return sched_setaffinity(static_cast<pid_t>(threadId), sizeof(set), &set) == 0;
}

cSysThread::~cSysThread() {
    Resume();
    Join();
}

// What the new thread takes with it: the handshake and the body.
struct cSysThread::cStart {
    std::shared_ptr<cGate> gate;
    std::function<void()> body;
};

void* cSysThread::Entry(void* argument) {
    const std::unique_ptr<cStart> start(static_cast<cStart*>(argument));
    {
        std::unique_lock<std::mutex> lock(start->gate->mutex);
        start->gate->id = GetCurrentThreadId();
        start->gate->changed.notify_all();
        start->gate->changed.wait(lock, [&] { return start->gate->released; });
    }
    start->body();
    return nullptr;
}

bool cSysThread::Create(std::function<void()> body, bool suspended, size_t stackSize) {
    if (joinable) return false;
    auto start = std::make_unique<cStart>();
    start->gate = std::make_shared<cGate>();
    start->gate->released = !suspended;
    start->body = std::move(body);
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0) return false;
    bool made = true;
    if (stackSize > 0) {
        // The system refuses a size below its least or one that is not whole pages.
        const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
        size_t size = std::max(stackSize, static_cast<size_t>(PTHREAD_STACK_MIN));
        size = (size + page - 1) / page * page;
        made = pthread_attr_setstacksize(&attributes, size) == 0;
    }
    std::shared_ptr<cGate> shared = start->gate;
    made = made && pthread_create(&thread, &attributes, &cSysThread::Entry, start.get()) == 0;
    pthread_attr_destroy(&attributes);
    if (!made) return false;
    // The thread owns its start record now.
    start.release();
    joinable = true;
    gate = shared;
    std::unique_lock<std::mutex> lock(gate->mutex);
    gate->changed.wait(lock, [&] { return gate->id != 0; });
    id = gate->id;
    return true;
}

void cSysThread::Resume() {
    if (!gate) return;
    std::lock_guard<std::mutex> lock(gate->mutex);
    if (gate->released) return;
    gate->released = true;
    gate->changed.notify_all();
}

void cSysThread::Join() {
    if (!joinable) return;
    pthread_join(thread, nullptr);
    joinable = false;
}

void cSysThread::Detach() {
    if (!joinable) return;
    pthread_detach(thread);
    joinable = false;
}

} // namespace platform
