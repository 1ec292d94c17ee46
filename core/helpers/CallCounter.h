#pragma once
// How often a service was called and when it was called last: every call takes the next number of
// one process-wide sequence, so comparing two counters' last numbers tells which service ran
// later. The first versions of services that do nothing yet count their calls with it, and the
// tests read the counts and the order from it. Calls may come from any thread.
#include <atomic>
#include <cstdint>

class cCallCounter {
public:
    void Record() {
        count.fetch_add(1, std::memory_order_relaxed);
        last.store(NextSequence(), std::memory_order_relaxed);
    }
    int32_t Count() const { return count.load(std::memory_order_relaxed); }
    // The sequence number of the last call; 0 before the first.
    uint64_t Last() const { return last.load(std::memory_order_relaxed); }
    void Reset() {
        count.store(0, std::memory_order_relaxed);
        last.store(0, std::memory_order_relaxed);
    }

    // The next number of the shared sequence (the first is 1).
    static uint64_t NextSequence() { return sequence.fetch_add(1, std::memory_order_relaxed) + 1; }

private:
    std::atomic<int32_t> count{0};
    std::atomic<uint64_t> last{0};
    static inline std::atomic<uint64_t> sequence{0};
};
