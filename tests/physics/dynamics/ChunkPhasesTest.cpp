// The owned chunks of a phase: every chunk runs once, its owner's first, whoever turns up.
#include "physics/dynamics/ChunkPhases.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

struct cOwnedCase {
    int32_t chunks;
    int32_t thread;
    int32_t threads;
    // The order in which a thread alone runs the chunks.
    std::vector<int32_t> order;
};

} // namespace

// Alone, thread t of n runs its own chunks (t, t + n, ...) in order, then the others', the highest
// first.
TEST(ChunkPhases, AThreadAloneRunsItsOwnChunksFirstThenTheRestFromTheTop) {
    const cOwnedCase cases[] = {
        {6, 1, 4, {1, 5, 4, 3, 2, 0}},
        {3, 0, 1, {0, 1, 2}},
        // A thread past the chunk count owns none.
        {2, 3, 4, {1, 0}},
        {0, 0, 2, {}},
    };
    for (const cOwnedCase& c : cases) {
        Dyn::ChunkPhases phases;
        phases.Reset(1);
        std::vector<int32_t> ran;
        phases.RunOwned(0, c.chunks, c.thread, c.threads, [&](int32_t k) { ran.push_back(k); });
        EXPECT_EQ(ran, c.order) << c.chunks << " chunks, thread " << c.thread << " of " << c.threads;
    }
}

// The most chunks a phase gives owners: all 64 run once, and a second phase starts afresh.
TEST(ChunkPhases, SixtyFourOwnedChunksRunOnceEach) {
    Dyn::ChunkPhases phases;
    phases.Reset(2);
    std::vector<int32_t> runs(Dyn::ChunkPhases::kMaxOwnedChunks);
    for (uint32_t phase = 0; phase < 2; ++phase)
        phases.RunOwned(phase, Dyn::ChunkPhases::kMaxOwnedChunks, 0, 1, [&](int32_t k) { ++runs[k]; });
    for (int32_t k = 0; k < Dyn::ChunkPhases::kMaxOwnedChunks; ++k)
        EXPECT_EQ(runs[static_cast<size_t>(k)], 2) << "chunk " << k;
}

// Four threads through 50 phases of 8 chunks with 5 owners (the fifth never comes, so its
// chunks fall to the others), chunk 0 of each slow: every chunk runs once, and none before every
// chunk of the phase before it is done, however the threads interleave.
TEST(ChunkPhases, ThreadsRunEveryOwnedChunkOncePhaseAfterPhase) {
    constexpr int32_t kPhases = 50;
    constexpr int32_t kChunks = 8;
    constexpr int32_t kOwners = 5;
    Dyn::ChunkPhases phases;
    phases.Reset(kPhases);
    std::vector<std::atomic<int32_t>> runs(kPhases * kChunks);
    std::atomic<int32_t> early{0};
    std::vector<std::thread> threads;
    for (int32_t t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int32_t p = 0; p < kPhases; ++p)
                phases.RunOwned(static_cast<uint32_t>(p), kChunks, t, kOwners, [&](int32_t k) {
                    // A slow chunk in every phase: a thread that did not wait for it would get
                    // ahead.
                    if (k == 0) {
                        const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(200);
                        while (std::chrono::steady_clock::now() < until) {
                        }
                    }
                    for (int32_t j = 0; p > 0 && j < kChunks; ++j)
                        if (runs[static_cast<size_t>((p - 1) * kChunks + j)].load() != 1) early.fetch_add(1);
                    runs[static_cast<size_t>(p * kChunks + k)].fetch_add(1);
                });
        });
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(early.load(), 0);
    for (int32_t i = 0; i < kPhases * kChunks; ++i)
        EXPECT_EQ(runs[static_cast<size_t>(i)].load(), 1) << "phase " << i / kChunks << " chunk " << i % kChunks;
}
