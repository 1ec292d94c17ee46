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
            counters[i].claimed.store(0, std::memory_order_relaxed);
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

    // Runs the phase's chunks (at most kMaxOwnedChunks) with an owner each: thread t of n first
    // runs chunks t, t + n, ..., then any chunk still unclaimed, the highest first, and waits for
    // the phase. When the phases of a loop keep their chunks, each thread finds the data of its
    // chunks still in its own cache; a thread that joins late or loses its core only loses them
    // to the others. A thread t of n or more owns no chunk.
    template <class Work> void RunOwned(uint32_t phase, int32_t chunks, int32_t t, int32_t n, Work&& work) {
        Counter& c = counters[phase];
        for (int32_t k = t; k < chunks; k += n)
            if (Claim(c, k)) RunClaimed(c, k, work);
        const uint64_t all = chunks >= kMaxOwnedChunks ? ~uint64_t{0} : (uint64_t{1} << chunks) - 1;
        for (uint64_t open = all & ~c.claimed.load(std::memory_order_relaxed); open != 0;
             open = all & ~c.claimed.load(std::memory_order_relaxed)) {
            const int32_t k = 63 - __builtin_clzll(open);
            if (Claim(c, k)) RunClaimed(c, k, work);
        }
        Wait(phase, chunks);
    }

    static constexpr int32_t kMaxOwnedChunks = 64;

private:
    static constexpr uint32_t kSpinsBeforeYield = 2000;

    // Each phase on its own cache line, so that claims in one phase do not slow waiters on the
    // last.
    struct alignas(64) Counter {
        std::atomic<int32_t> next{0};
        std::atomic<int32_t> done{0};
        // RunOwned's claims, a bit a chunk.
        std::atomic<uint64_t> claimed{0};
    };

    static bool Claim(Counter& c, int32_t k) {
        const uint64_t bit = uint64_t{1} << k;
        // A look first: a stolen chunk costs no write to the shared line.
        if (c.claimed.load(std::memory_order_relaxed) & bit) return false;
        return !(c.claimed.fetch_or(bit, std::memory_order_relaxed) & bit);
    }
    template <class Work> static void RunClaimed(Counter& c, int32_t k, Work& work) {
        work(k);
        c.done.fetch_add(1, std::memory_order_release);
    }
    std::unique_ptr<Counter[]> counters;
    uint32_t capacity = 0;
};

} // namespace Dyn
