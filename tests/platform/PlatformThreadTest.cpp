#include "platform/env/Environment.h"
#include "platform/thread/SysThread.h"

#include <gtest/gtest.h>

#include <pthread.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <thread>

TEST(SysThread, ASuspendedThreadHasItsIdButRunsOnlyAfterResume) {
    std::atomic<uint32_t> ranAs{0};
    platform::cSysThread thread;
    ASSERT_TRUE(thread.Create([&] { ranAs = platform::GetCurrentThreadId(); }, true));
    EXPECT_NE(thread.Id(), 0u);
    EXPECT_NE(thread.Id(), platform::GetCurrentThreadId());
    EXPECT_EQ(ranAs.load(), 0u);
    // Lowering a priority is always allowed; raising it may be refused without privileges.
    EXPECT_TRUE(thread.SetPriority(platform::THREAD_PRIORITY_BELOW_NORMAL));
    thread.SetPriority(platform::THREAD_PRIORITY_HIGHEST);
    cpu_set_t allowed;
    ASSERT_EQ(sched_getaffinity(0, sizeof(allowed), &allowed), 0);
    int firstAllowed = 0;
    while (!CPU_ISSET(firstAllowed, &allowed))
        ++firstAllowed;
    EXPECT_TRUE(thread.SetAffinity(uint64_t{1} << firstAllowed));
    thread.Resume();
    thread.Resume();
    thread.Join();
    EXPECT_EQ(ranAs.load(), thread.Id());
}

TEST(SysThread, AThreadRunsOnTheStackItsCreatorAsksFor) {
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    pthread_attr_t defaults;
    ASSERT_EQ(pthread_attr_init(&defaults), 0);
    size_t defaultSize = 0;
    pthread_attr_getstacksize(&defaults, &defaultSize);
    pthread_attr_destroy(&defaults);
    struct cCase {
        size_t asked;
        size_t expected;
    };
    // A size is rounded up to whole pages, and 0 takes the system's default.
    const cCase cases[] = {{256 * 1024, 256 * 1024}, {256 * 1024 + 1, 256 * 1024 + page}, {0, defaultSize}};
    for (const cCase& c : cases) {
        std::atomic<size_t> seen{0};
        platform::cSysThread thread;
        ASSERT_TRUE(thread.Create(
            [&] {
                pthread_attr_t attributes;
                if (pthread_getattr_np(pthread_self(), &attributes) != 0) return;
                size_t size = 0;
                pthread_attr_getstacksize(&attributes, &size);
                pthread_attr_destroy(&attributes);
                seen = size;
            },
            false, c.asked));
        thread.Join();
        EXPECT_FALSE(thread.IsCreated());
        EXPECT_EQ(seen.load(), c.expected) << c.asked;
    }
}

TEST(SysThread, DestroyingANeverResumedThreadLetsItFinish) {
    std::atomic<bool> ran{false};
    {
        platform::cSysThread thread;
        ASSERT_TRUE(thread.Create([&] { ran = true; }, true));
    }
    EXPECT_TRUE(ran.load());
}

TEST(Environment, ProcessorCountComesFromTheVariableOrTheMachine) {
    unsetenv("NUMBER_OF_PROCESSORS");
    std::string value;
    ASSERT_TRUE(platform::GetEnvironmentValue("NUMBER_OF_PROCESSORS", value));
    const int32_t machine = platform::GetProcessorCount();
    EXPECT_EQ(value, std::to_string(machine));
    EXPECT_GE(machine, platform::kMinProcessorCount);

    struct cCase {
        const char* text;
        int32_t expected;
    };
    const cCase cases[] = {{"1", 1}, {"12", 12}, {"0", 1}, {"-4", 1}, {"1000", 64}, {"abc", machine}, {"4x", machine}};
    for (const cCase& c : cases) {
        setenv("NUMBER_OF_PROCESSORS", c.text, 1);
        EXPECT_EQ(platform::GetProcessorCount(), c.expected) << c.text;
    }
    unsetenv("NUMBER_OF_PROCESSORS");
    EXPECT_FALSE(platform::GetEnvironmentValue("VARDECK_SURELY_UNSET_VALUE", value));
}

TEST(Environment, ProcessorCountIsTheCoresTheProcessMayRunOn) {
    unsetenv("NUMBER_OF_PROCESSORS");
    cpu_set_t before;
    ASSERT_EQ(sched_getaffinity(0, sizeof(before), &before), 0);
    int first = 0;
    while (!CPU_ISSET(first, &before))
        ++first;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    ASSERT_EQ(sched_setaffinity(0, sizeof(one), &one), 0);
    const int32_t pinned = platform::GetProcessorCount();
    sched_setaffinity(0, sizeof(before), &before);
    EXPECT_EQ(pinned, 1);
    EXPECT_EQ(platform::GetProcessorCount(), std::min(CPU_COUNT(&before), int(platform::kMaxProcessorCount)));
}
