#include "core/random/RandomGenerator.h"
#include "core/random/RandomThreads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <sstream>
#include <thread>
#include <vector>

namespace {

// The state word that tempers to y (the tempering steps undone in reverse).
uint32_t Untemper(uint32_t y) {
    y ^= y >> 18;
    y ^= (y << 15) & 0xEFC60000u;
    uint32_t x = y;
    for (int i = 0; i < 5; ++i)
        x = y ^ ((x << 7) & 0x9D2C5680u);
    y = x;
    x = y;
    for (int i = 0; i < 3; ++i)
        x = y ^ (x >> 11);
    return x;
}

// A thread that stays alive and runs what it is given, one call at a time.
class cHeldThread {
public:
    cHeldThread() : thread([this] { Loop(); }) {}
    ~cHeldThread() {
        Do(nullptr);
        thread.join();
    }

    // Runs work on the held thread and waits until it is done; null ends the thread.
    void Do(std::function<void()> work) {
        std::unique_lock<std::mutex> lock(mutex);
        pending = std::move(work);
        hasWork = true;
        changed.notify_all();
        changed.wait(lock, [this] { return !hasWork; });
    }

private:
    void Loop() {
        while (true) {
            std::unique_lock<std::mutex> lock(mutex);
            changed.wait(lock, [this] { return hasWork; });
            std::function<void()> work = std::move(pending);
            if (work) work();
            hasWork = false;
            changed.notify_all();
            if (!work) return;
        }
    }

    std::mutex mutex;
    std::condition_variable changed;
    std::function<void()> pending;
    bool hasWork = false;
    std::thread thread;
};

class RandomThreadsTest : public ::testing::Test {
protected:
    void SetUp() override { InitRandomThreads(); }
    void TearDown() override { ShutdownRandomThreads(); }
};

} // namespace

TEST(RandomGenerator, MatchesStandardTwisterLoadedWithTheSameState) {
    for (uint32_t seed : {4357u, 12345u, 0xDEADBEEFu}) {
        cRandomGenerator ours;
        ours.Seed(seed);
        std::stringstream state;
        for (int32_t i = 0; i < cRandomGenerator::kStateSize; ++i)
            state << ours.State()[i] << ' ';
        state << cRandomGenerator::kStateSize;
        std::mt19937 reference;
        state >> reference;
        ASSERT_FALSE(state.fail());
        for (int i = 0; i < 3 * cRandomGenerator::kStateSize; ++i)
            ASSERT_EQ(ours.NextUInt(), reference()) << "seed " << seed << " draw " << i;
    }
}

TEST(RandomGenerator, SeedingFillsTheStateMultiplicatively) {
    cRandomGenerator g;
    g.Seed(6);
    EXPECT_EQ(g.State()[0], 7u); // the seed is ORed with 1
    EXPECT_EQ(g.State()[1], 7u * 69069u);
    EXPECT_EQ(g.State()[623], g.State()[622] * 69069u);
    EXPECT_EQ(g.Index(), cRandomGenerator::kStateSize);

    cRandomGenerator zero;
    cRandomGenerator one;
    zero.Seed(0);
    one.Seed(1);
    EXPECT_EQ(zero.NextUInt(), one.NextUInt());

    cRandomGenerator fresh;
    cRandomGenerator reseeded;
    reseeded.NextUInt();
    reseeded.Seed(cRandomGenerator::kDefaultSeed);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(reseeded.NextUInt(), fresh.NextUInt());
}

TEST(RandomGenerator, UnitConversionRoundsTheTopOutputsToOne) {
    EXPECT_EQ(RandomUIntToUnit(0), 0.0f);
    EXPECT_EQ(RandomUIntToUnit(4294967168u), 1.0f);
    EXPECT_EQ(RandomUIntToUnit(0xFFFFFFFFu), 1.0f);
    EXPECT_LT(RandomUIntToUnit(4294967167u), 1.0f);
    EXPECT_EQ(RandomFloat(0, 2.0f, 2.0f), 2.0f);
}

TEST(RandomGenerator, GaussianDrawsAgainWhenBothDrawsAreExactlyHalf) {
    // Outputs 0x80000000 give u = 0.5, so x = y = 0 and s = 0; the next pair must be used instead.
    uint32_t words[cRandomGenerator::kStateSize] = {};
    words[0] = Untemper(0x80000000u);
    words[1] = Untemper(0x80000000u);
    words[2] = Untemper(0xC0000000u); // u1 = 0.75: x = 0.5
    words[3] = Untemper(0x80000000u); // u2 = 0.5: y = 0
    cRandomGenerator g;
    g.SetState(words, 0);
    const float value = g.Gaussian(1.0f, 2.0f);
    const float s = 0.25f;
    EXPECT_FLOAT_EQ(value, 1.0f + 2.0f * 0.5f * std::sqrt(-2.0f * std::log(s) / s));
    EXPECT_EQ(g.Index(), 4);
}

TEST(RandomGenerator, GaussianHasTheAskedMeanAndDeviation) {
    cRandomGenerator g;
    double sum = 0;
    double squares = 0;
    constexpr int kDraws = 200000;
    for (int i = 0; i < kDraws; ++i) {
        const double v = g.Gaussian(3.0f, 0.5f);
        ASSERT_TRUE(std::isfinite(v));
        sum += v;
        squares += v * v;
    }
    const double mean = sum / kDraws;
    EXPECT_NEAR(mean, 3.0, 0.01);
    EXPECT_NEAR(std::sqrt(squares / kDraws - mean * mean), 0.5, 0.01);
}

TEST_F(RandomThreadsTest, RegisteredThreadsDrawFromTheirOwnStreams) {
    cRandomThreadScope self;
    ASSERT_NE(self.ThreadId(), 0u);
    cRandomGenerator* stream0 = GetRandomGenerator(0);
    cRandomGenerator* stream1 = GetRandomGenerator(1);
    EXPECT_NE(stream0, stream1);
    EXPECT_FALSE(IsFallbackRandomGenerator(stream0));

    SeedRandom(1, 12345);
    SeedRandom(0, 54321);
    cRandomGenerator expected1;
    expected1.Seed(12345);
    cRandomGenerator expected0;
    expected0.Seed(54321);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(RandomUInt(1), expected1.NextUInt());
        EXPECT_EQ(RandomUInt(0), expected0.NextUInt());
    }

    // Another registered thread has generators of its own.
    cRandomGenerator* other = nullptr;
    std::thread([&] {
        cRandomThreadScope scope;
        other = GetRandomGenerator(0);
    }).join();
    EXPECT_NE(other, stream0);
    EXPECT_FALSE(IsFallbackRandomGenerator(other));
}

// Streams other than 0 and 1 stay within the caller's own pair: seeding stream 2 or 3 on the
// first slot must leave the second slot's generators alone, and the last slot must not read past
// the table.
TEST_F(RandomThreadsTest, StreamsOutsideTheTwoStayWithTheCallersSlot) {
    std::vector<std::unique_ptr<cHeldThread>> threads;
    for (int i = 0; i < kRandomThreadSlots; ++i)
        threads.push_back(std::make_unique<cHeldThread>());
    cRandomGenerator* own[kRandomThreadSlots][2] = {};
    cRandomGenerator* odd[kRandomThreadSlots][3] = {};
    for (int i = 0; i < kRandomThreadSlots; ++i)
        threads[i]->Do([&, i] {
            ASSERT_NE(RegisterRandomThread(), 0u);
            own[i][0] = GetRandomGenerator(0);
            own[i][1] = GetRandomGenerator(1);
            odd[i][0] = GetRandomGenerator(2);
            odd[i][1] = GetRandomGenerator(3);
            odd[i][2] = GetRandomGenerator(-1);
        });
    for (int i = 0; i < kRandomThreadSlots; ++i)
        for (cRandomGenerator* generator : odd[i])
            EXPECT_EQ(generator, own[i][0]) << "slot " << i;

    threads[1]->Do([] { SeedRandom(0, 777); });
    threads[0]->Do([] {
        SeedRandom(2, 1);
        SeedRandom(3, 2);
    });
    cRandomGenerator expected;
    expected.Seed(777);
    threads[1]->Do([&] { EXPECT_EQ(RandomUInt(0), expected.NextUInt()); });
    for (auto& thread : threads)
        thread->Do([] { UnregisterRandomThread(); });
}

TEST_F(RandomThreadsTest, AnEleventhThreadGetsNoSlotAndUsesTheFallback) {
    std::vector<std::unique_ptr<cHeldThread>> threads;
    for (int i = 0; i < kRandomThreadSlots; ++i) {
        threads.push_back(std::make_unique<cHeldThread>());
        threads.back()->Do([] { EXPECT_NE(RegisterRandomThread(), 0u); });
    }
    EXPECT_EQ(RandomThreadSlotsInUse(), kRandomThreadSlots);
    EXPECT_EQ(RegisterRandomThread(), 0u);
    EXPECT_TRUE(IsFallbackRandomGenerator(GetRandomGenerator(0)));
    EXPECT_TRUE(IsFallbackRandomGenerator(GetRandomGenerator(1)));
    for (auto& thread : threads)
        thread->Do([] { UnregisterRandomThread(); });
    EXPECT_EQ(RandomThreadSlotsInUse(), 0);
}

TEST_F(RandomThreadsTest, UnregisteringTheHighestSlotDropsTrailingFreeSlots) {
    cRandomThreadScope slot0;
    cHeldThread slot1;
    cHeldThread slot2;
    cHeldThread slot3;
    for (cHeldThread* thread : {&slot1, &slot2, &slot3})
        thread->Do([] { RegisterRandomThread(); });
    EXPECT_EQ(RandomThreadSlotsInUse(), 4);
    slot1.Do([] { UnregisterRandomThread(); });
    slot2.Do([] { UnregisterRandomThread(); });
    EXPECT_EQ(RandomThreadSlotsInUse(), 4);
    slot3.Do([] { UnregisterRandomThread(); });
    EXPECT_EQ(RandomThreadSlotsInUse(), 1);
    // A new registration takes the lowest free slot again, and the slot's generators as they were.
    slot2.Do([] {
        RegisterRandomThread();
        EXPECT_EQ(RandomThreadSlotsInUse(), 2);
    });
}

TEST_F(RandomThreadsTest, ConcurrentFallbackDrawsShareOneSequenceWithoutLoss) {
    // Unregistered threads draw from the fallback under its lock: together they consume exactly the
    // generator's first outputs, each once.
    SeedRandom(0, 777);
    constexpr int kThreads = 6;
    constexpr int kDraws = 5000;
    std::vector<std::vector<uint32_t>> drawn(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&drawn, t] {
            for (int i = 0; i < kDraws; ++i)
                drawn[t].push_back(RandomUInt(i & 1));
        });
    for (auto& thread : threads)
        thread.join();
    std::vector<uint32_t> all;
    for (auto& d : drawn)
        all.insert(all.end(), d.begin(), d.end());
    cRandomGenerator reference;
    reference.Seed(777);
    std::vector<uint32_t> expected;
    for (int i = 0; i < kThreads * kDraws; ++i)
        expected.push_back(reference.NextUInt());
    std::sort(all.begin(), all.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(all, expected);
}

TEST(RandomThreads, WithoutInitialisationEveryThreadUsesTheFallback) {
    EXPECT_EQ(RegisterRandomThread(), 0u);
    EXPECT_TRUE(IsFallbackRandomGenerator(GetRandomGenerator(0)));
    UnregisterRandomThread();
}
