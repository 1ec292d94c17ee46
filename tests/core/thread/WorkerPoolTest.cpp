#include "core/thread/WorkerPool.h"
#include "core/SingletonRegistry.h"
#include "core/random/RandomThreads.h"
#include "core/thread/JobBatch.h"
#include "core/thread/ThreadName.h"
#include "platform/thread/SysThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <barrier>
#include <cstdlib>
#include <mutex>
#include <pthread.h>
#include <set>
#include <string>
#include <vector>

namespace {

// Counts how often each argument ran and on which threads.
class cCountingJob : public cJob {
public:
    explicit cCountingJob(size_t arguments, cWorkerPool* pool = nullptr) : runs(arguments), pool(pool) {}

    void Run(uintptr_t argument) override {
        runs[argument].fetch_add(1, std::memory_order_relaxed);
        if (pool && !pool->IsBatchRunning()) notRunningSeen = true;
        std::lock_guard<std::mutex> guard(mutex);
        threads.insert(platform::GetCurrentThreadId());
    }
    bool EachRanOnce() const {
        for (const auto& count : runs)
            if (count.load() != 1) return false;
        return true;
    }

    std::vector<std::atomic<int32_t>> runs;
    cWorkerPool* pool;
    std::atomic<bool> notRunningSeen{false};
    std::mutex mutex;
    std::set<uint32_t> threads;
};

void PushAll(cWorkerPool& pool, cJob* job, size_t count) {
    for (size_t i = 0; i < count; ++i)
        pool.Push(job, i);
}

} // namespace

TEST(WorkerPool, OneProcessorMeansNoWorkersAndTheCallerRunsEverything) {
    cWorkerPool pool(1);
    EXPECT_EQ(pool.WorkerCount(), 0);
    for (bool multiThreaded : {true, false}) {
        cCountingJob job(500);
        PushAll(pool, &job, 500);
        pool.Run(multiThreaded);
        EXPECT_TRUE(job.EachRanOnce());
        EXPECT_EQ(job.threads, std::set<uint32_t>{platform::GetCurrentThreadId()});
    }
}

TEST(WorkerPool, SingleThreadModeLeavesTheWorkersAsleep) {
    cWorkerPool pool(4);
    ASSERT_EQ(pool.WorkerCount(), 3);
    for (int batch = 0; batch < 3; ++batch) {
        cCountingJob job(2000, &pool);
        PushAll(pool, &job, 2000);
        pool.Run(false);
        EXPECT_TRUE(job.EachRanOnce());
        EXPECT_EQ(job.threads, std::set<uint32_t>{platform::GetCurrentThreadId()});
    }
}

TEST(WorkerPool, EveryJobRunsOnceAndTheTableIsClearedAfterwards) {
    cWorkerPool pool(8);
    // Fewer jobs than participants, uneven counts and full tables: participants take runs of jobs
    // and give back what they took past the bottom.
    for (size_t jobs : {1, 3, 7, 8, 9, 100, 4097, 10000, 10000, 10000}) {
        cCountingJob job(jobs, &pool);
        PushAll(pool, &job, jobs);
        EXPECT_EQ(pool.JobCount(), static_cast<int32_t>(jobs));
        EXPECT_FALSE(pool.IsBatchRunning());
        pool.Run(true);
        EXPECT_FALSE(pool.IsBatchRunning());
        EXPECT_FALSE(job.notRunningSeen.load()); // every job saw the batch running
        ASSERT_TRUE(job.EachRanOnce());
        EXPECT_EQ(pool.JobCount(), 0);
        for (int32_t i = 0; i < static_cast<int32_t>(jobs); ++i)
            ASSERT_EQ(pool.Entry(i).job, nullptr);
    }
    pool.Run(true); // an empty batch is a plain round trip
    EXPECT_EQ(pool.JobCount(), 0);
}

TEST(WorkerPool, ABatchLargerThanTheTableRunsInFullTables) {
    cWorkerPool pool(3);
    constexpr size_t kJobs = 2 * cWorkerPool::kMaxJobs + 5000;
    cCountingJob job(kJobs);
    PushAll(pool, &job, kJobs);
    EXPECT_EQ(pool.JobCount(), 5000); // two full tables ran on the way
    pool.Run(true);
    EXPECT_TRUE(job.EachRanOnce());
    EXPECT_EQ(pool.JobCount(), 0);
}

// Jobs that wait for each other force every participant to take exactly one: the workers run, each
// on its own named thread registered for random numbers.
TEST(WorkerPool, WorkersAreNamedAndRegisteredForRandomNumbers) {
    InitRandomThreads();
    cRandomThreadScope mainThread;
    {
        cWorkerPool pool(4);
        const int32_t participants = pool.WorkerCount() + 1;
        std::barrier meeting(participants);
        struct cMeetingJob : cJob {
            std::barrier<>* meeting;
            std::mutex mutex;
            std::set<std::string> names;
            std::atomic<int32_t> ownGenerators{0};
            void Run(uintptr_t) override {
                meeting->arrive_and_wait();
                if (!IsFallbackRandomGenerator(GetRandomGenerator(0))) ++ownGenerators;
                char name[16] = {};
                pthread_getname_np(pthread_self(), name, sizeof(name));
                std::lock_guard<std::mutex> guard(mutex);
                names.insert(name);
            }
        } job;
        job.meeting = &meeting;
        PushAll(pool, &job, static_cast<size_t>(participants));
        pool.Run(true);
        EXPECT_EQ(job.ownGenerators.load(), participants);
        EXPECT_EQ(job.names.size(), static_cast<size_t>(participants));
        EXPECT_TRUE(job.names.count("Worker 0") && job.names.count("Worker 2"));
        EXPECT_EQ(RandomThreadSlotsInUse(), participants);
    }
    // The workers unregistered when they ended.
    EXPECT_EQ(RandomThreadSlotsInUse(), 1);
    ShutdownRandomThreads();
}

TEST(WorkerPool, APoolThatNeverRanShutsDown) {
    cWorkerPool pool(6);
    EXPECT_EQ(pool.WorkerCount(), 5);
}

TEST(JobBatch, TakesItsSizeFromTheProcessorCount) {
    setenv("NUMBER_OF_PROCESSORS", "3", 1);
    cJobBatch* batch = GetJobBatch();
    EXPECT_EQ(batch, GetJobBatch());
    EXPECT_EQ(batch->WorkerCount(), 2);
    cCountingJob job(100);
    PushAll(*batch, &job, 100);
    batch->Run(true);
    EXPECT_TRUE(job.EachRanOnce());
    DestroySingletons();
    EXPECT_EQ(cJobBatch::Instance(), nullptr);

    setenv("NUMBER_OF_PROCESSORS", "1", 1);
    EXPECT_EQ(GetJobBatch()->WorkerCount(), 0);
    DestroySingletons();
    unsetenv("NUMBER_OF_PROCESSORS");
}

TEST(ThreadName, NamesTheCallingThreadOrAnotherByItsId) {
    platform::cSysThread thread;
    std::atomic<bool> stop{false};
    char seen[16] = {};
    ASSERT_TRUE(thread.Create(
        [&] {
            while (!stop.load())
                std::this_thread::yield();
            pthread_getname_np(pthread_self(), seen, sizeof(seen));
        },
        false));
    SetThreadName(thread.Id(), "net receive thread");
    stop = true;
    thread.Join();
    EXPECT_STREQ(seen, "net receive thr"); // names keep 15 characters

    SetThreadName(0xFFFFFFFFu, "caller");
    char own[16] = {};
    pthread_getname_np(pthread_self(), own, sizeof(own));
    EXPECT_STREQ(own, "caller");
    SetThreadName(0x7FFFFFF0u, "nobody"); // an unknown id changes nothing and returns
}
