#include "core/RecursiveLock.h"
#include "core/Event.h"
#include "core/LockGuard.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

TEST(RecursiveLock, CountsNestedHoldsAndGuardsWithNull) {
    cRecursiveLock lock;
    {
        cLockGuard outer(lock);
        cLockGuard inner(&lock);
        EXPECT_EQ(lock.RecursionCount(), 2);
        cLockGuard none(nullptr);
    }
    EXPECT_EQ(lock.RecursionCount(), 0);
    EXPECT_FALSE(lock.IsHeldByCurrentThread());
}

TEST(RecursiveLock, ExcludesOtherThreads) {
    cRecursiveLock lock;
    lock.Enter();
    std::atomic<bool> otherGotIt{false};
    std::thread other([&] {
        otherGotIt = lock.TryEnter();
        if (otherGotIt) lock.Leave();
    });
    other.join();
    EXPECT_FALSE(otherGotIt);
    lock.Leave();
}

TEST(RecursiveLock, DestroyReleasesOwnHoldsSoNothingStaysLocked) {
    cRecursiveLock* lock = CreateRecursiveLock();
    lock->Enter();
    lock->Enter();
    DestroyRecursiveLock(lock);
    EXPECT_EQ(lock, nullptr);
    DestroyRecursiveLock(lock); // a null pointer is ignored
}

TEST(RecursiveLock, NeverReleasesAnotherThreadsHolds) {
    // A thread that does not own the lock must not unlock it; the owner still leaves its own.
    auto* lock = new cRecursiveLock;
    cEvent held(true), release(true);
    std::thread owner([&] {
        lock->Enter();
        held.Signal();
        release.Wait();
        lock->Leave();
    });
    held.Wait();
    EXPECT_FALSE(lock->IsHeldByCurrentThread());
    lock->Leave();
    EXPECT_FALSE(lock->TryEnter());
    release.Signal();
    owner.join();
    EXPECT_TRUE(lock->TryEnter());
    lock->Leave();
    delete lock;
}

TEST(Event, ResetModes) {
    cEvent manual(true);
    EXPECT_FALSE(manual.TryWait());
    manual.Signal();
    EXPECT_TRUE(manual.TryWait());
    EXPECT_TRUE(manual.TryWait()); // stays signalled
    manual.Reset();
    EXPECT_FALSE(manual.TryWait());

    cEvent automatic(false);
    automatic.Signal();
    EXPECT_TRUE(automatic.TryWait());
    EXPECT_FALSE(automatic.TryWait()); // cleared by the successful wait

    cSyncObject base;
    EXPECT_TRUE(base.TryWait());
}

TEST(Event, WaitReturnsWhenAnotherThreadSignals) {
    cEvent event(false);
    std::thread signaller([&] { event.Signal(); });
    event.Wait();
    signaller.join();
    EXPECT_FALSE(event.TryWait());
}
