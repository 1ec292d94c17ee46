#pragma once
// Work cut into numbered phases, each of numbered chunks, that any number of threads run together.
// A thread claims the next unclaimed chunk of a phase from a shared counter until none is left,
// then waits until every chunk of the phase is done before it starts the next phase. Threads may
// join at any time: one that wakes late finds the early phases claimed and done and passes them at
// once, so nobody waits for a thread that has not started, only for chunks that are being run.
//
// What a chunk computes must not depend on which thread runs it or on what else runs at the same
// time: the chunks of one phase write disjoint data. The results are then the same for any number
// of threads. A claim moves one cache line between cores (about a quarter of a microsecond), so a
// chunk should hold tens of microseconds of work.
#include "platform/thread/CpuRelax.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>

namespace Dyn {

class ChunkPhases {
public:
    // Makes room for phaseCount phases and sets all to unclaimed. Not thread-safe: called before the
    // threads that run the phases are handed the work.
    void Reset(uint32_t phaseCount) {
        if (phaseCount > capacity) {
            counters = std::make_unique<Counter[]>(phaseCount);
            capacity = phaseCount;
        }
        for (uint32_t i = 0; i < phaseCount; ++i) {
            counters[i].next.store(0, std::memory_order_relaxed);
            counters[i].done.store(0, std::memory_order_relaxed);
        }
    }

    // Runs chunks of the phase until all are claimed; work(chunk) runs each one claimed here.
    template <class Work> void Drain(uint32_t phase, int32_t chunks, Work&& work) {
        Counter& c = counters[phase];
        for (int32_t k = c.next.fetch_add(1, std::memory_order_relaxed); k < chunks;
             k = c.next.fetch_add(1, std::memory_order_relaxed)) {
            work(k);
            c.done.fetch_add(1, std::memory_order_release);
        }
    }

    // Returns once every chunk of the phase is done, their writes visible to this thread.
    void Wait(uint32_t phase, int32_t chunks) {
        const Counter& c = counters[phase];
        for (uint32_t spins = 0; c.done.load(std::memory_order_acquire) < chunks; ++spins) {
            // A chunk's owner may have lost its core on a busy machine: after a while hand it back.
            if (spins >= kSpinsBeforeYield)
                std::this_thread::yield();
            else
                platform::CpuRelax();
        }
    }

    template <class Work> void Run(uint32_t phase, int32_t chunks, Work&& work) {
        Drain(phase, chunks, work);
        Wait(phase, chunks);
    }

private:
    static constexpr uint32_t kSpinsBeforeYield = 2000;

    // Each phase on its own cache line, so that claims in one phase do not slow waiters on the
    // last.
    struct alignas(64) Counter {
        std::atomic<int32_t> next{0};
        std::atomic<int32_t> done{0};
    };
    std::unique_ptr<Counter[]> counters;
    uint32_t capacity = 0;
};

} // namespace Dyn
