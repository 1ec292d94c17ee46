#include "physics/dynamics/TaskScheduler.h"

#include "platform/thread/CpuRelax.h"

#include <chrono>

namespace Dyn {

namespace {

constexpr auto kSpinBeforeSleep = std::chrono::microseconds(50);

} // namespace

int32_t SplitWork(int32_t items, int32_t tasks, WorkRange* ranges) {
    const int32_t k = items < tasks ? items : tasks;
    if (k <= 0) return 0;
    const int32_t per = items / k;
    for (int32_t i = 0; i < k; ++i)
        ranges[i] = {i * per, i < k - 1 ? i * per + per - 1 : items - 1};
    return k;
}

int32_t SplitWeighted(const int32_t* weights, int32_t items, int32_t tasks, int32_t minWeight, WorkRange* ranges) {
    if (items <= 0 || tasks <= 0) return 0;
    int64_t total = 0;
    for (int32_t i = 0; i < items; ++i)
        total += weights[i];
    const int64_t shares = minWeight > 0 ? total / minWeight : total;
    int32_t k = tasks < items ? tasks : items;
    if (shares < k) k = shares < 1 ? 1 : static_cast<int32_t>(shares);
    int32_t r = 0;
    int32_t first = 0;
    int64_t sum = 0;
    for (int32_t i = 0; i < items && r < k - 1; ++i) {
        sum += weights[i];
        // Close a range once it reaches its share, or when every later range needs one item.
        const int32_t itemsLeft = items - 1 - i;
        if (sum * k >= total * (r + 1) || itemsLeft == k - 1 - r) {
            ranges[r++] = {first, i};
            first = i + 1;
        }
    }
    ranges[r++] = {first, items - 1};
    return r;
}

TaskScheduler::~TaskScheduler() {
    if (lock) StartThreads(0);
}

void TaskScheduler::Init(uint32_t threadCountWanted) {
    queue.Release();
    lock = std::make_unique<platform::cSysCriticalSection>(kLockSpinCount);
    semaphore = std::make_unique<platform::cSysSemaphore>(0, kMaxQueuedTasks);
    quit = std::make_unique<platform::cSysEvent>(true, false);
    freeSlots = std::make_unique<platform::cSysSemaphore>(kSlotCount, kSlotCount);
    for (int32_t i = 0; i < kSlotCount; ++i) {
        slotCounters[i].store(0, std::memory_order_relaxed);
        slotTaken[i] = false;
        slotEvents[i] = std::make_unique<platform::cSysEvent>(false, false);
    }
    threadCount.store(0, std::memory_order_release);
    StartThreads(threadCountWanted);
}

void TaskScheduler::StartThreads(uint32_t n) {
    if (threads) {
        stopping.store(true, std::memory_order_release);
        quit->Set();
        for (uint32_t i = 0; i < threadCount.load(std::memory_order_relaxed); ++i)
            threads[i]->Join();
        quit->Reset();
        stopping.store(false, std::memory_order_release);
        threads.reset();
    }
    threadCount.store(n, std::memory_order_release);
    if (n == 0) return;
    threads = std::make_unique<std::unique_ptr<platform::cSysThread>[]>(n);
    for (uint32_t i = 0; i < n; ++i) {
        threads[i] = std::make_unique<platform::cSysThread>();
        // A thread the system refuses stays without a body; the others take its share.
        if (!threads[i]->Create([this] { ThreadMain(); }, false)) continue;
        // Best effort: raising a priority needs privileges that a player's process may lack.
        threads[i]->SetPriority(platform::THREAD_PRIORITY_HIGHEST);
        threadId = threads[i]->Id();
    }
}

bool TaskScheduler::SpinForTask() {
    const auto deadline = std::chrono::steady_clock::now() + kSpinBeforeSleep;
    do {
        for (int i = 0; i < 64; ++i) {
            if (stopping.load(std::memory_order_acquire)) return false;
            if (semaphore->TryAcquire()) return true;
            platform::CpuRelax();
        }
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
}

void TaskScheduler::ThreadMain() {
    while (true) {
        if (SpinForTask()) {
            // The quit wins over queued tasks, also over one whose count was just taken.
            if (stopping.load(std::memory_order_acquire)) {
                semaphore->Release(1);
                return;
            }
        } else if (platform::WaitForQuitOrSemaphore(*quit, *semaphore) == platform::WAIT_OBJECT_0) {
            return;
        }
        lock->Enter();
        Task* task = queue.Back();
        queue.PopBack();
        lock->Leave();
        task->Run();
        FinishTask(task->slot);
    }
}

void TaskScheduler::FinishTask(int32_t slot) {
    if (slotCounters[slot].fetch_sub(1, std::memory_order_acq_rel) == 1) slotEvents[slot]->Set();
}

int32_t TaskScheduler::TakeSlot() {
    int32_t slot = 0;
    while (slotTaken[slot])
        ++slot;
    slotTaken[slot] = true;
    return slot;
}

void TaskScheduler::WaitForSlot(int32_t slot) {
    // The caller sleeps at once rather than spin: a spinning caller would take a processor from
    // the workers that run its batch.
    slotEvents[slot]->Wait(platform::INFINITE);
    lock->Enter();
    slotTaken[slot] = false;
    lock->Leave();
    freeSlots->Release(1);
}

void TaskScheduler::RunBatch(Task* const* tasks, Task* repeated, int32_t n, bool exactGrowth) {
    if (GetThreadCount() == 0) {
        // Newest first, as a worker would take them.
        for (int32_t j = n - 1; j >= 0; --j)
            (repeated ? repeated : tasks[j])->Run();
        return;
    }
    freeSlots->Wait(platform::INFINITE);
    lock->Enter();
    const uint32_t old = queue.Count();
    if (exactGrowth)
        queue.Resize(old + static_cast<uint32_t>(n));
    else
        queue.PushBack(nullptr);
    const int32_t slot = TakeSlot();
    for (int32_t j = 0; j < n; ++j) {
        Task* task = repeated ? repeated : tasks[j];
        task->slot = slot;
        queue[old + static_cast<uint32_t>(j)] = task;
    }
    // Both under the lock: no worker takes a task of the batch before the counter holds n.
    slotCounters[slot].store(n, std::memory_order_release);
    semaphore->Release(n);
    lock->Leave();
    WaitForSlot(slot);
}

void TaskScheduler::RunTasks(Task* const* tasks, int32_t n) {
    if (n > 0) RunBatch(tasks, nullptr, n, true);
}

void TaskScheduler::RunTasks2(Task* task, int32_t n) {
    if (n > 0) RunBatch(nullptr, task, n, true);
}

void TaskScheduler::RunTasks3(Task* task) {
    RunBatch(nullptr, task, 1, false);
}

Task* TaskScheduler::TakeBackTask(int32_t slot) {
    // The count first, as a worker takes it: a queued task without its count would leave a worker
    // that holds one with nothing to take.
    if (!semaphore->TryAcquire()) return nullptr;
    lock->Enter();
    Task* task = nullptr;
    if (!queue.IsEmpty() && queue.Back()->slot == slot) {
        task = queue.Back();
        queue.PopBack();
    }
    lock->Leave();
    if (!task) semaphore->Release(1);
    return task;
}

void TaskScheduler::RunTasksWithCaller(Task* const* tasks, int32_t n) {
    if (n <= 0) return;
    if (n == 1 || GetThreadCount() == 0) {
        for (int32_t j = n - 1; j >= 0; --j)
            tasks[j]->Run();
        return;
    }
    freeSlots->Wait(platform::INFINITE);
    lock->Enter();
    const uint32_t old = queue.Count();
    queue.Resize(old + static_cast<uint32_t>(n - 1));
    const int32_t slot = TakeSlot();
    for (int32_t j = 1; j < n; ++j) {
        tasks[j]->slot = slot;
        queue[old + static_cast<uint32_t>(j - 1)] = tasks[j];
    }
    slotCounters[slot].store(n - 1, std::memory_order_release);
    semaphore->Release(n - 1);
    lock->Leave();
    tasks[0]->Run();
    // Newest first, as the workers take them: what is left at the back is ours until a worker
    // takes it or another caller queues behind it.
    while (Task* task = TakeBackTask(slot)) {
        task->Run();
        FinishTask(slot);
    }
    WaitForSlot(slot);
}

uint32_t TaskScheduler::QueuedCount() {
    lock->Enter();
    const uint32_t count = queue.Count();
    lock->Leave();
    return count;
}

} // namespace Dyn
