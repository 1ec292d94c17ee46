#pragma once
// The physics library's own worker threads. A caller hands over a list of tasks, one batch under
// one of 100 completion slots, and sleeps until every task of it has run; the caller of RunTasks
// runs none itself, the caller of RunTasksWithCaller takes part. Workers wait for either the quit event or the semaphore that counts queued, untaken
// tasks (the quit wins), take the newest task from the queue under the lock, run it, and count
// their slot down; the worker that brings it to 0 sets the slot's event and wakes the caller.
//
// Workers spin for a short while before they sleep, so that the batches of one physics step, which
// follow each other closely, start without waking threads from the kernel. Callers sleep at once.
//
// With no thread running, a batch runs on the caller, newest task first; a caller that finds all
// 100 slots taken waits for one to free.
#include "core/helpers/StaticValues.h"
#include "physics/Array.h"
#include "physics/dynamics/Task.h"
#include "platform/sync/SysCriticalSection.h"
#include "platform/sync/SysEvent.h"
#include "platform/sync/SysSemaphore.h"
#include "platform/thread/SysThread.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace Dyn {

class TaskScheduler {
public:
    static constexpr int32_t kSlotCount = 100;
    static constexpr int32_t kMaxQueuedTasks = 1000;
    static constexpr uint32_t kLockSpinCount = kPhysicsTaskQueueSpinCount;

    TaskScheduler() = default;
    // Stops the threads; tasks still queued are not run.
    ~TaskScheduler();
    TaskScheduler(const TaskScheduler&) = delete;
    TaskScheduler& operator=(const TaskScheduler&) = delete;

    // Empties the queue and starts threadCount threads.
    void Init(uint32_t threadCount);
    // Stops the running threads (each finishes the task it runs; queued tasks stay queued), then
    // starts n new ones at the highest priority; n = 0 only stops.
    void StartThreads(uint32_t n);

    // Runs the n (>= 1) tasks as one batch and returns when all have run.
    void RunTasks(Task* const* tasks, int32_t n);
    // Runs one task n (>= 1) times at once and returns when all runs are done.
    void RunTasks2(Task* task, int32_t n);
    // Runs one task and returns when it is done.
    void RunTasks3(Task* task);
    // Runs the n (>= 1) tasks as one batch with the caller taking part: the workers are handed
    // tasks 1..n-1, the caller runs task 0, then takes back from the queue the tasks of its batch
    // that no worker has started and runs them too, and only then waits. A batch whose workers are
    // slow to wake (a busy machine) thus costs no more than running it on the caller, and a batch
    // of one wakes nobody. Each task must give the same results on any thread.
    void RunTasksWithCaller(Task* const* tasks, int32_t n);

    uint32_t GetThreadCount() const { return threadCount.load(std::memory_order_acquire); }
    // The id of the thread started last.
    uint32_t ThreadId() const { return threadId; }
    // Tasks queued and not yet taken.
    uint32_t QueuedCount();
    // True while StartThreads stops the running threads.
    bool IsStopping() const { return stopping.load(std::memory_order_acquire); }

private:
    void ThreadMain();
    // Under the lock: the lowest free slot, now taken (the caller holds a count of freeSlots).
    int32_t TakeSlot();
    // Sleeps until the slot's batch is done, then frees the slot.
    void WaitForSlot(int32_t slot);
    // Counts a task of the slot's batch as done; the last one wakes the batch's caller.
    void FinishTask(int32_t slot);
    // Takes the newest queued task when it belongs to the slot's batch (its count too); null when
    // the queue is empty or its newest task is another batch's.
    Task* TakeBackTask(int32_t slot);
    // Spins a short while for a queued task or the quit; true when a task's count was taken.
    bool SpinForTask();
    // Queues n tasks (or one task n times) under one slot and waits for them. The queue grows to
    // exactly what the batch needs, or, for a single task, to 2 x capacity + 2.
    void RunBatch(Task* const* tasks, Task* repeated, int32_t n, bool exactGrowth);

    std::unique_ptr<std::unique_ptr<platform::cSysThread>[]> threads;
    std::atomic<uint32_t> threadCount{0};
    uint32_t threadId = 0;
    PtrArray<Task> queue;
    std::unique_ptr<platform::cSysCriticalSection> lock;
    std::atomic<int32_t> slotCounters[kSlotCount] = {};
    std::unique_ptr<platform::cSysEvent> slotEvents[kSlotCount];
    std::unique_ptr<platform::cSysSemaphore> semaphore;
    std::unique_ptr<platform::cSysEvent> quit;
    // Mirrors the quit event for the spinning workers, which must not queue on the event's lock.
    std::atomic<bool> stopping{false};
    // A slot stays taken until its caller has woken, even after its counter reached 0: the
    // caller has yet to consume its event's signal.
    bool slotTaken[kSlotCount] = {};
    // Counts the free slots, so that a 101st caller waits instead of overrunning the table.
    std::unique_ptr<platform::cSysSemaphore> freeSlots;
};

} // namespace Dyn
