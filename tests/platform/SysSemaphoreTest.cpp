#include "platform/sync/SysSemaphore.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

TEST(SysSemaphore, CountsUpToItsMaximumAndDownToZero) {
    platform::cSysSemaphore semaphore(0, 3);
    EXPECT_EQ(semaphore.Wait(0), platform::WAIT_TIMEOUT);
    EXPECT_TRUE(semaphore.Release(2));
    EXPECT_FALSE(semaphore.Release(2));
    EXPECT_EQ(semaphore.Count(), 2);
    EXPECT_TRUE(semaphore.Release(1));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(semaphore.Wait(platform::INFINITE), platform::WAIT_OBJECT_0);
    EXPECT_FALSE(semaphore.TryAcquire());
    EXPECT_EQ(semaphore.Wait(1), platform::WAIT_TIMEOUT);
}

TEST(SysSemaphore, EveryReleasedCountWakesOneSleeper) {
    platform::cSysSemaphore semaphore(0, 1000);
    std::atomic<int32_t> taken{0};
    std::vector<std::thread> sleepers;
    for (int i = 0; i < 6; ++i)
        sleepers.emplace_back([&] {
            for (int j = 0; j < 200; ++j) {
                semaphore.Wait(platform::INFINITE);
                ++taken;
            }
        });
    for (int i = 0; i < 1200; ++i)
        while (!semaphore.Release(1))
            std::this_thread::yield();
    for (std::thread& sleeper : sleepers)
        sleeper.join();
    EXPECT_EQ(taken.load(), 1200);
    EXPECT_EQ(semaphore.Count(), 0);
}

TEST(SysSemaphore, TheQuitEventWinsOverAnAvailableCount) {
    platform::cSysEvent quit(true, false);
    platform::cSysSemaphore semaphore(0, 10);
    // A sleeping waiter is woken by either object.
    std::atomic<uint32_t> result{99};
    std::thread waiter([&] { result = platform::WaitForQuitOrSemaphore(quit, semaphore); });
    semaphore.Release(1);
    waiter.join();
    EXPECT_EQ(result.load(), platform::WAIT_OBJECT_0 + 1);
    EXPECT_EQ(semaphore.Count(), 0);
    std::thread quitter([&] { result = platform::WaitForQuitOrSemaphore(quit, semaphore); });
    quit.Set();
    quitter.join();
    EXPECT_EQ(result.load(), platform::WAIT_OBJECT_0);
    // Both ready: the quit, and the count stays; a manual event stays set for every waiter.
    semaphore.Release(2);
    EXPECT_EQ(platform::WaitForQuitOrSemaphore(quit, semaphore), platform::WAIT_OBJECT_0);
    EXPECT_EQ(platform::WaitForQuitOrSemaphore(quit, semaphore), platform::WAIT_OBJECT_0);
    EXPECT_EQ(semaphore.Count(), 2);
}
