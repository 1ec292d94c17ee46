#include "online/stdnet/Event.h"
#include "online/stdnet/Mutex.h"
#include "online/stdnet/Runtime.h"
#include "online/stdnet/Thread.h"

#include "tests/online/stdnet/LibraryPool.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace xqstdnet;

namespace {

class QuickThread : public ZThread {
public:
    explicit QuickThread(bool detached, std::atomic<int>* runs) : ZThread(detached), runs(runs) {}

protected:
    void Run() override {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        ++*runs;
    }

private:
    std::atomic<int>* runs;
};

class PriorityProbe : public ZThread {
public:
    PriorityProbe() : ZThread(false) {}
    std::atomic<int32_t> seen{99};

protected:
    void Run() override { seen = platform::GetThreadPriorityById(platform::GetCurrentThreadId()); }
};

// The size of the stack the thread runs on, as the system reports it from inside.
size_t OwnStackSize() {
    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) != 0) return 0;
    size_t size = 0;
    pthread_attr_getstacksize(&attributes, &size);
    pthread_attr_destroy(&attributes);
    return size;
}

class StackProbe : public ZThread {
public:
    StackProbe() : ZThread(false) {}
    std::atomic<size_t> stackSize{0};

protected:
    void Run() override { stackSize = OwnStackSize(); }
};

} // namespace

TEST(ZThread, RunsOnA64KiBStack) {
    cLibraryPool pool;
    StackProbe probe;
    probe.Start();
    probe.Join();
    EXPECT_EQ(probe.stackSize.load(), 65536u);
}

TEST(ZThread, DetachedThreadsAreCountedUntilTheyDeleteThemselves) {
    cLibraryPool pool;
    std::atomic<int> runs{0};
    for (int i = 0; i < 3; ++i) {
        auto* thread = new QuickThread(true, &runs);
        ASSERT_NE(thread, nullptr);
        thread->Start();
    }
    EXPECT_EQ(GetDetachedThreadCount(), 3);
    EXPECT_EQ(WaitForThreads(), 0);
    EXPECT_EQ(runs, 3);
    EXPECT_EQ(GetDetachedThreadCount(), 0);
}

TEST(ZThread, ModeOneStartsOneStepBelowTheCreator) {
    EXPECT_EQ(LowerThreadPriority(15), 2);
    EXPECT_EQ(LowerThreadPriority(14), 1);
    EXPECT_EQ(LowerThreadPriority(2), 1);
    EXPECT_EQ(LowerThreadPriority(1), 0);
    EXPECT_EQ(LowerThreadPriority(0), -1);
    EXPECT_EQ(LowerThreadPriority(-1), -2);
    EXPECT_EQ(LowerThreadPriority(-15), -2);
    cLibraryPool pool;
    // Started from a thread at normal priority (a fresh thread of this process).
    int32_t lowered = 99, kept = 99;
    std::thread creator([&] {
        for (int mode : {1, 0}) {
            SetThreadPriorityMode(mode);
            PriorityProbe probe;
            probe.Start();
            probe.Join();
            (mode == 1 ? lowered : kept) = probe.seen;
        }
        SetThreadPriorityMode(1);
    });
    creator.join();
    EXPECT_EQ(lowered, platform::THREAD_PRIORITY_BELOW_NORMAL);
    EXPECT_EQ(kept, platform::THREAD_PRIORITY_NORMAL);
}

TEST(ZEvent, ASetBeforeTheWaitIsKeptForOneWait) {
    cLibraryPool pool;
    ZEvent event;
    event.Set();
    auto start = std::chrono::steady_clock::now();
    event.Wait(1500000);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
    start = std::chrono::steady_clock::now();
    event.Wait(50000);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(45));
    start = std::chrono::steady_clock::now();
    event.Wait(999); // 0 ms: a poll
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
    std::thread setter([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        event.Set();
    });
    start = std::chrono::steady_clock::now();
    event.Wait(0); // no limit: returns when set, not at once
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(15));
    setter.join();
}

TEST(ZMutex, TheFlagFollowsLocksAndAFailedTryLeavesIt) {
    cLibraryPool pool;
    ZMutex mutex;
    EXPECT_FALSE(mutex.IsLocked());
    mutex.Lock();
    EXPECT_TRUE(mutex.IsLocked());
    bool tried = true;
    std::thread other([&] { tried = mutex.TryLock(); });
    other.join();
    EXPECT_FALSE(tried);
    EXPECT_TRUE(mutex.IsLocked());
    // Nested: the first unlock already clears the flag.
    mutex.Lock();
    mutex.Unlock();
    EXPECT_FALSE(mutex.IsLocked());
    mutex.Unlock();
    EXPECT_TRUE(mutex.TryLock());
    mutex.Unlock();
}
