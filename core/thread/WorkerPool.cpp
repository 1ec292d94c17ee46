#include "core/thread/WorkerPool.h"

#include "core/random/RandomThreads.h"

#include <algorithm>
#include <cstdio>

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
    int32_t k = jobCount.fetch_sub(1, std::memory_order_acq_rel) - 1;
    while (k >= 0) {
        table[k].job->Run(table[k].argument);
        k = jobCount.fetch_sub(1, std::memory_order_acq_rel) - 1;
    }
    // Give back the one decrement that found the table empty.
    jobCount.fetch_add(1, std::memory_order_acq_rel);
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
        done->Wait();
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
        startEvents[index]->Wait();
        startEvents[index]->Reset();
        if (quit.load(std::memory_order_acquire)) {
            doneEvents[index]->Signal();
            return;
        }
        TakeJobs();
        doneEvents[index]->Signal();
    }
}
