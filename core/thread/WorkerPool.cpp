#include "core/thread/WorkerPool.h"

#include "core/random/RandomThreads.h"
#include "platform/sync/Futex.h"
#include "platform/thread/CpuRelax.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {

constexpr auto kSpinBeforeSleep = std::chrono::microseconds(50);

// Watches for the condition for a short while; whether it came true.
template <class Condition> bool SpinUntil(Condition condition) {
    const auto deadline = std::chrono::steady_clock::now() + kSpinBeforeSleep;
    do {
        for (int i = 0; i < 64; ++i) {
            if (condition()) return true;
            platform::CpuRelax();
        }
    } while (std::chrono::steady_clock::now() < deadline);
    return condition();
}

} // namespace

cWorkerPool::cWorkerPool(int32_t processorCount) : workerCount(std::max(processorCount - 1, 0)) {
    for (int32_t i = 0; i < workerCount; ++i) {
        auto thread = std::make_unique<platform::cSysThread>();
        if (!thread->Create([this] { ThreadMain(); }, true)) {
            // Fewer workers than processors still run every batch correctly.
            workerCount = i;
            break;
        }
        // Raising a thread's priority needs privileges on Linux; without them the workers run at
        // normal priority.
        thread->SetPriority(platform::THREAD_PRIORITY_HIGHEST);
        threadIds.push_back(thread->Id());
        threads.push_back(std::move(thread));
    }
}

cWorkerPool::~cWorkerPool() {
    // No batch runs now (Run waits for every worker inside it), so each worker is waiting for the
    // next batch number: raise it with quit set and every worker ends.
    quit.store(1, std::memory_order_release);
    batchNumber.fetch_add(1, std::memory_order_seq_cst);
    platform::FutexWake(batchNumber, workerCount);
    for (auto& thread : threads)
        thread->Resume();
    for (auto& thread : threads)
        thread->Join();
}

void cWorkerPool::Push(cJob* job, uintptr_t argument) {
    if (jobCount.load(std::memory_order_relaxed) >= kMaxJobs) {
        // A job that pushes into a running batch cannot flush it: it runs the pair itself.
        if (IsBatchRunning()) {
            job->Run(argument);
            return;
        }
        Run(lastMultiThreaded);
    }
    const int32_t k = jobCount.load(std::memory_order_relaxed);
    table[k] = {job, argument};
    jobCount.store(k + 1, std::memory_order_relaxed);
}

void cWorkerPool::TakeJobs() {
    const int32_t shares = 4 * Participants();
    while (true) {
        const int32_t left = jobCount.load(std::memory_order_relaxed);
        const int32_t run = std::max(left / shares, 1);
        const int32_t top = jobCount.fetch_sub(run, std::memory_order_acq_rel);
        const int32_t bottom = std::max(top - run, 0);
        for (int32_t k = top - 1; k >= bottom; --k)
            table[k].job->Run(table[k].argument);
        if (top - run < 0) {
            // Give back what was taken past the bottom.
            jobCount.fetch_add(run - std::max(top, 0), std::memory_order_acq_rel);
            return;
        }
    }
}

void cWorkerPool::Run(bool multiThreaded) {
    lastMultiThreaded = multiThreaded;
    batchRunning.store(1, std::memory_order_release);
    const int32_t pushed = jobCount.load(std::memory_order_relaxed);
    if (multiThreaded && !resumed) {
        for (auto& thread : threads)
            thread->Resume();
        resumed = true;
    }
    // A batch without jobs has nothing to share: waking workers for it would only cost time.
    if (multiThreaded && workerCount > 0 && pushed > 0) {
        // The last batch ended with nobody inside, and the gate admits nobody while closed.
        gate.store(kGateOpen, std::memory_order_release);
        batchNumber.fetch_add(1, std::memory_order_seq_cst);
        // Waking a thread costs the waker a system call and often an interrupt of another
        // processor; the caller wakes one sleeper, and each woken worker wakes two more.
        if (sleepingWorkers.load(std::memory_order_seq_cst) > 0) platform::FutexWake(batchNumber, 1);
        TakeJobs();
        CloseBatch();
    } else {
        TakeJobs();
    }
    // Entries are cleared here rather than by whoever ran them, so that participants never write
    // into each other's cache lines while the batch runs.
    std::fill(table, table + pushed, cEntry{nullptr, 0});
    batchRunning.store(0, std::memory_order_release);
}

void cWorkerPool::CloseBatch() {
    if ((gate.fetch_and(~kGateOpen, std::memory_order_acq_rel) & ~kGateOpen) == 0) return;
    if (SpinUntil([this] { return gate.load(std::memory_order_acquire) == 0; })) return;
    uint32_t inside = gate.load(std::memory_order_acquire);
    while (inside != 0) {
        // A worker that leaves last wakes the caller only when it sees it asleep; the two sides
        // publish (sleeping, leaving) before they look at the other's word, so one always sees it.
        callerSleeping.store(1, std::memory_order_seq_cst);
        inside = gate.load(std::memory_order_seq_cst);
        if (inside != 0) platform::FutexWait(gate, inside);
        callerSleeping.store(0, std::memory_order_relaxed);
        inside = gate.load(std::memory_order_acquire);
    }
}

uint32_t cWorkerPool::AwaitBatch(uint32_t seen) {
    uint32_t now = seen;
    if (SpinUntil([&] { return (now = batchNumber.load(std::memory_order_acquire)) != seen; })) return now;
    // The caller raises the number before it counts sleepers, a worker counts itself before it
    // looks at the number again: a new batch is never missed.
    sleepingWorkers.fetch_add(1, std::memory_order_seq_cst);
    while ((now = batchNumber.load(std::memory_order_seq_cst)) == seen)
        platform::FutexWait(batchNumber, seen);
    // Waking more is worth it only while the batch holds more jobs than this worker takes: a small
    // batch (the four shadow splits) would otherwise wake every worker to find nothing and then
    // spin, taking processors from the ones at work. Sleepers left alone are woken by the next batch.
    if (sleepingWorkers.fetch_sub(1, std::memory_order_seq_cst) > 1 && jobCount.load(std::memory_order_relaxed) > 1)
        platform::FutexWake(batchNumber, 2);
    return now;
}

bool cWorkerPool::EnterBatch() {
    uint32_t state = gate.load(std::memory_order_relaxed);
    while (state & kGateOpen)
        if (gate.compare_exchange_weak(state, state + 1, std::memory_order_acquire, std::memory_order_relaxed))
            return true;
    return false;
}

void cWorkerPool::LeaveBatch() {
    if (gate.fetch_sub(1, std::memory_order_seq_cst) == 1 && callerSleeping.load(std::memory_order_seq_cst))
        platform::FutexWake(gate, 1);
}

void cWorkerPool::ThreadMain() {
    cRandomThreadScope random;
    const uint32_t self = platform::GetCurrentThreadId();
    const auto found = std::find(threadIds.begin(), threadIds.end(), self);
    const auto index = static_cast<size_t>(found - threadIds.begin());
    char name[16];
    std::snprintf(name, sizeof(name), "Worker %zu", index);
    platform::SetCurrentThreadName(name);
    uint32_t seen = 0;
    while (true) {
        seen = AwaitBatch(seen);
        if (quit.load(std::memory_order_acquire)) return;
        // A worker that comes too late for its batch may enter a later one: either way it takes
        // only jobs that are in the table while the gate is open.
        if (EnterBatch()) {
            TakeJobs();
            LeaveBatch();
        }
    }
}
