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
// A batch is handed to the workers by raising one counter, the batch number. Workers that have
// gone to sleep on it are woken in a cascade: the caller wakes one and each woken worker wakes two
// more, since a wake-up costs the waker a system call (and often an interrupt of another
// processor) that the caller should pay only once. A worker that sees a new number tries to enter
// the batch through its gate, a word that counts the workers inside and says whether it is still
// open. Once the caller has run out of jobs it closes the gate and waits only for the workers
// inside: a worker that was still waking up finds the gate closed and goes back to waiting, so a
// batch never waits for a wake-up it does not need. Both sides watch their word for a few tens of
// microseconds before they sleep, so back-to-back batches start and end without a system call.
// The workers are created suspended and first run with the first multi-threaded batch.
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
    // Worker side: returns the batch number once it differs from seen.
    uint32_t AwaitBatch(uint32_t seen);
    bool EnterBatch();
    void LeaveBatch();
    // Caller side: closes the gate and waits until the workers inside have left.
    void CloseBatch();

    // The gate: this bit while the batch takes workers, below it the count of workers inside.
    static constexpr uint32_t kGateOpen = 0x80000000u;

    int32_t workerCount;
    std::atomic<int32_t> batchRunning{0};
    std::atomic<int32_t> quit{0};
    alignas(64) std::atomic<int32_t> jobCount{0};
    // Each one on a cache line of its own: the workers poll them while others count jobs.
    alignas(64) std::atomic<uint32_t> batchNumber{0};
    std::atomic<int32_t> sleepingWorkers{0};
    alignas(64) std::atomic<uint32_t> gate{0};
    std::atomic<int32_t> callerSleeping{0};
    alignas(64) bool lastMultiThreaded = true;
    bool resumed = false;
    std::vector<std::unique_ptr<platform::cSysThread>> threads;
    std::vector<uint32_t> threadIds;
    cEntry table[kMaxJobs] = {};
};
