#include "core/thread/WorkerPool.h"

#include "core/random/RandomThreads.h"
#include "platform/thread/CpuRelax.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {

constexpr auto kSpinBeforeSleep = std::chrono::microseconds(50);

// Watches the event for a short while, then sleeps on it.
void SpinThenWait(cEvent& event) {
    const auto deadline = std::chrono::steady_clock::now() + kSpinBeforeSleep;
    do {
        for (int i = 0; i < 64; ++i) {
            if (event.TryWait()) return;
            platform::CpuRelax();
        }
    } while (std::chrono::steady_clock::now() < deadline);
    event.Wait();
}

} // namespace

cWorkerPool::cWorkerPool(int32_t processorCount) : workerCount(std::max(processorCount - 1, 0)) {
    for (int32_t i = 0; i < workerCount; ++i) {
        auto thread = std::make_unique<platform::cSysThread>();
        auto start = std::make_unique<cEvent>(true);
        auto done = std::make_unique<cEvent>(true);
        done->Signal();
        if (!thread->Create([this] { ThreadMain(); }, true)) {
            // Fewer workers than processors still run every batch correctly.
            workerCount = i;
            break;
        }
        // Raising a thread's priority needs privileges on Linux; without them the workers run at
        // normal priority.
        thread->SetPriority(platform::THREAD_PRIORITY_HIGHEST);
        threadIds.push_back(thread->Id());
        startEvents.push_back(std::move(start));
        doneEvents.push_back(std::move(done));
        threads.push_back(std::move(thread));
    }
}

cWorkerPool::~cWorkerPool() {
    for (auto& done : doneEvents)
        done->Wait();
    quit.store(1, std::memory_order_release);
    Run(true);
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
    if (multiThreaded) {
        for (int32_t i = 0; i < workerCount; ++i) {
            doneEvents[i]->Reset();
            startEvents[i]->Signal();
        }
        for (auto& thread : threads)
            thread->Resume();
    } else {
        for (auto& done : doneEvents)
            done->Signal();
    }
    TakeJobs();
    for (auto& done : doneEvents)
        SpinThenWait(*done);
    // Entries are cleared here rather than by whoever ran them, so that participants never write
    // into each other's cache lines while the batch runs.
    std::fill(table, table + pushed, cEntry{nullptr, 0});
    batchRunning.store(0, std::memory_order_release);
}

void cWorkerPool::ThreadMain() {
    cRandomThreadScope random;
    const uint32_t self = platform::GetCurrentThreadId();
    const auto found = std::find(threadIds.begin(), threadIds.end(), self);
    const auto index = static_cast<size_t>(found - threadIds.begin());
    char name[16];
    std::snprintf(name, sizeof(name), "Worker %zu", index);
    platform::SetCurrentThreadName(name);
    while (true) {
        SpinThenWait(*startEvents[index]);
        startEvents[index]->Reset();
        if (quit.load(std::memory_order_acquire)) {
            doneEvents[index]->Signal();
            return;
        }
        TakeJobs();
        doneEvents[index]->Signal();
    }
}
