#pragma once
// Runs batches of {job, argument} pairs on processors-minus-one worker threads and the calling
// thread together; Run returns when every job of the batch is done. With one processor there are
// no workers and the caller runs every batch alone, as it does when Run is told not to use them
// (the program's "singlethread" mode).
//
// Every participant takes jobs from the top of the table down by atomically lowering the shared
// job count, so each entry runs exactly once on whichever thread takes it. A participant takes a
// run of entries at a time, a quarter of its share of what is left (at least one), so that short
// jobs do not all meet on the one counter while the last jobs still spread evenly; a participant
// that takes past the bottom gives the excess back, leaving the count at 0 after the batch.
//
// Each worker sleeps on a start event and reports on a done event; the caller signals the start
// events, works, then waits for every done event. Before either side sleeps on an event it watches
// it for a few tens of microseconds, so back-to-back batches start and end without a wake-up. The
// workers are created suspended and first run with the first multi-threaded batch.
#include "core/Event.h"
#include "core/thread/Job.h"
#include "platform/thread/SysThread.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class cWorkerPool {
public:
    static constexpr int32_t kMaxJobs = 10000;

    struct cEntry {
        cJob* job;
        uintptr_t argument;
    };

    // processorCount - 1 workers; none below two processors.
    explicit cWorkerPool(int32_t processorCount);
    // Waits for the workers to finish, wakes them once more to end and joins them.
    virtual ~cWorkerPool();
    cWorkerPool(const cWorkerPool&) = delete;
    cWorkerPool& operator=(const cWorkerPool&) = delete;

    // Adds one pair to the batch; one thread, never during Run. A full table is first run as a
    // batch of its own (in the mode of the last Run), so the table is never overrun.
    void Push(cJob* job, uintptr_t argument);
    // Runs every pushed pair and returns when all are done; multiThreaded false leaves the workers
    // asleep and runs everything on the caller. The table is empty afterwards.
    void Run(bool multiThreaded);
    // True from the start to the end of Run; read without a lock by code that must not run script
    // calls or delete shared objects while jobs run.
    bool IsBatchRunning() const { return batchRunning.load(std::memory_order_acquire) > 0; }

    int32_t WorkerCount() const { return workerCount; }
    int32_t JobCount() const { return jobCount.load(std::memory_order_relaxed); }
    const cEntry& Entry(int32_t i) const { return table[i]; }
    uint32_t WorkerThreadId(int32_t i) const { return threadIds[i]; }

private:
    void ThreadMain();
    void TakeJobs();
    int32_t Participants() const { return workerCount + 1; }

    int32_t workerCount;
    std::atomic<int32_t> batchRunning{0};
    std::atomic<int32_t> quit{0};
    std::atomic<int32_t> jobCount{0};
    bool lastMultiThreaded = true;
    std::vector<std::unique_ptr<platform::cSysThread>> threads;
    std::vector<uint32_t> threadIds;
    std::vector<std::unique_ptr<cEvent>> startEvents;
    std::vector<std::unique_ptr<cEvent>> doneEvents;
    cEntry table[kMaxJobs] = {};
};
