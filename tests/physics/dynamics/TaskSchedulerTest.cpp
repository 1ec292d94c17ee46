#include "physics/dynamics/TaskScheduler.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Records the order in which tasks ran.
struct cRunLog {
    std::mutex mutex;
    std::vector<int32_t> order;
    void Add(int32_t id) {
        std::lock_guard<std::mutex> guard(mutex);
        order.push_back(id);
    }
    size_t Size() {
        std::lock_guard<std::mutex> guard(mutex);
        return order.size();
    }
};

class cLogTask final : public Dyn::Task {
public:
    cLogTask(cRunLog& log, int32_t id) : log(log), id(id) {}
    void Run() override { log.Add(id); }

private:
    cRunLog& log;
    int32_t id;
};

// Runs until released; says when it has started.
class cGateTask final : public Dyn::Task {
public:
    void Run() override {
        started = true;
        while (!released)
            std::this_thread::yield();
        ++runs;
    }
    std::atomic<bool> started{false};
    std::atomic<bool> released{false};
    std::atomic<int32_t> runs{0};
};

// Waits for a condition with a generous limit.
template <class F> bool WaitFor(F done) {
    const auto deadline = std::chrono::steady_clock::now() + 120s;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

std::vector<Dyn::Task*> Pointers(std::vector<cLogTask>& tasks) {
    std::vector<Dyn::Task*> pointers;
    for (cLogTask& task : tasks)
        pointers.push_back(&task);
    return pointers;
}

} // namespace

TEST(PhysicsTaskScheduler, ABatchReturnsWhenAllItsTasksRanWhateverTheThreadCount) {
    struct cCase {
        uint32_t threads;
        int32_t tasks;
    };
    for (const cCase c : {cCase{0, 5}, cCase{1, 5}, cCase{2, 7}, cCase{3, 16}}) {
        Dyn::TaskScheduler scheduler;
        scheduler.Init(c.threads);
        EXPECT_EQ(scheduler.GetThreadCount(), c.threads);
        for (int round = 0; round < 20; ++round) {
            cRunLog log;
            std::vector<cLogTask> tasks;
            for (int32_t i = 0; i < c.tasks; ++i)
                tasks.emplace_back(log, i);
            std::vector<Dyn::Task*> pointers = Pointers(tasks);
            scheduler.RunTasks(pointers.data(), c.tasks);
            ASSERT_EQ(log.Size(), static_cast<size_t>(c.tasks)) << c.threads << " threads";
            // One thread, or none (the caller runs the batch), takes the newest task first.
            if (c.threads <= 1) {
                for (int32_t i = 0; i < c.tasks; ++i)
                    EXPECT_EQ(log.order[static_cast<size_t>(i)], c.tasks - 1 - i);
            }
        }
        EXPECT_EQ(scheduler.QueuedCount(), 0u);
    }
}

TEST(PhysicsTaskScheduler, OverlappingCallersGetTheirOwnSlotsAndWakeForTheirOwnBatch) {
    Dyn::TaskScheduler scheduler;
    scheduler.Init(2);
    cGateTask gate;
    Dyn::Task* first[] = {&gate};
    std::atomic<bool> firstReturned{false};
    std::thread slowCaller([&] {
        scheduler.RunTasks(first, 1);
        firstReturned = true;
    });
    ASSERT_TRUE(WaitFor([&] { return gate.started.load(); }));
    cRunLog log;
    std::vector<cLogTask> tasks{{log, 0}, {log, 1}, {log, 2}};
    std::vector<Dyn::Task*> pointers = Pointers(tasks);
    scheduler.RunTasks(pointers.data(), 3);
    EXPECT_EQ(log.Size(), 3u);
    EXPECT_FALSE(firstReturned.load());
    EXPECT_EQ(gate.slot, 0);
    EXPECT_EQ(tasks[0].slot, 1);
    gate.released = true;
    slowCaller.join();
    EXPECT_EQ(gate.runs.load(), 1);
}

TEST(PhysicsTaskScheduler, RunTasks2RunsOneTaskNTimesAndRunTasks3Once) {
    struct cCounter : Dyn::Task {
        void Run() override { ++runs; }
        std::atomic<int32_t> runs{0};
    };
    for (uint32_t threads : {0u, 1u, 4u}) {
        Dyn::TaskScheduler scheduler;
        scheduler.Init(threads);
        cCounter task;
        scheduler.RunTasks2(&task, 3);
        EXPECT_EQ(task.runs.load(), 3);
        scheduler.RunTasks3(&task);
        EXPECT_EQ(task.runs.load(), 4);
    }
}

TEST(PhysicsTaskScheduler, TheQuitWinsOverQueuedTasksAndNewThreadsTakeThem) {
    Dyn::TaskScheduler scheduler;
    scheduler.Init(1);
    cGateTask gate;
    Dyn::Task* busy[] = {&gate};
    std::thread busyCaller([&] { scheduler.RunTasks(busy, 1); });
    ASSERT_TRUE(WaitFor([&] { return gate.started.load(); }));
    // The one thread is busy: the second batch stays queued.
    cRunLog log;
    std::vector<cLogTask> tasks{{log, 0}, {log, 1}};
    std::vector<Dyn::Task*> pointers = Pointers(tasks);
    std::atomic<bool> queuedReturned{false};
    std::thread queuedCaller([&] {
        scheduler.RunTasks(pointers.data(), 2);
        queuedReturned = true;
    });
    ASSERT_TRUE(WaitFor([&] { return scheduler.QueuedCount() == 2; }));
    // Stop: the thread finishes the task it runs, then quits without touching the queue.
    std::thread stopper([&] { scheduler.StartThreads(0); });
    ASSERT_TRUE(WaitFor([&] { return scheduler.IsStopping(); }));
    gate.released = true;
    stopper.join();
    busyCaller.join();
    EXPECT_EQ(scheduler.GetThreadCount(), 0u);
    EXPECT_EQ(scheduler.QueuedCount(), 2u);
    EXPECT_EQ(log.Size(), 0u);
    EXPECT_FALSE(queuedReturned.load());
    // A restart's threads take what was queued meanwhile.
    scheduler.StartThreads(2);
    queuedCaller.join();
    EXPECT_TRUE(queuedReturned.load());
    EXPECT_EQ(log.Size(), 2u);
    EXPECT_EQ(scheduler.QueuedCount(), 0u);
    // Restarting with the same count stops and starts again; batches still run.
    scheduler.StartThreads(2);
    scheduler.RunTasks(pointers.data(), 2);
    EXPECT_EQ(log.Size(), 4u);
}

TEST(PhysicsTaskScheduler, MoreCallersThanSlotsWaitForAFreeSlot) {
    Dyn::TaskScheduler scheduler;
    scheduler.Init(2);
    constexpr int32_t kCallers = Dyn::TaskScheduler::kSlotCount + 5;
    std::vector<cGateTask> gates(kCallers);
    std::vector<std::thread> callers;
    for (int32_t i = 0; i < kCallers; ++i)
        callers.emplace_back([&, i] {
            Dyn::Task* task[] = {&gates[static_cast<size_t>(i)]};
            scheduler.RunTasks(task, 1);
        });
    // Two tasks run and 98 wait in the queue: every slot is taken and 5 callers wait for one.
    ASSERT_TRUE(WaitFor([&] { return scheduler.QueuedCount() == Dyn::TaskScheduler::kSlotCount - 2; }));
    for (cGateTask& gate : gates)
        gate.released = true;
    for (std::thread& caller : callers)
        caller.join();
    for (const cGateTask& gate : gates)
        EXPECT_EQ(gate.runs.load(), 1);
    EXPECT_EQ(scheduler.QueuedCount(), 0u);
}

TEST(PhysicsTaskScheduler, WorkIsSplitIntoAtMostOneRangePerTask) {
    struct cCase {
        int32_t items, tasks;
        std::vector<std::pair<int32_t, int32_t>> ranges;
    };
    const cCase cases[] = {{3, 8, {{0, 0}, {1, 1}, {2, 2}}},
                           {10, 4, {{0, 1}, {2, 3}, {4, 5}, {6, 9}}},
                           {5, 1, {{0, 4}}},
                           {0, 4, {}},
                           {4, 0, {}}};
    for (const cCase& c : cases) {
        Dyn::WorkRange ranges[8];
        const int32_t count = Dyn::SplitWork(c.items, c.tasks, ranges);
        ASSERT_EQ(count, static_cast<int32_t>(c.ranges.size())) << c.items << " over " << c.tasks;
        for (int32_t i = 0; i < count; ++i) {
            EXPECT_EQ(ranges[i].first, c.ranges[static_cast<size_t>(i)].first);
            EXPECT_EQ(ranges[i].last, c.ranges[static_cast<size_t>(i)].second);
        }
    }
}

TEST(PhysicsTaskScheduler, WeightedWorkIsSplitByWeightAndLightBatchesStayWhole) {
    struct cCase {
        std::vector<int32_t> weights;
        int32_t tasks, minWeight;
        std::vector<std::pair<int32_t, int32_t>> ranges;
    };
    const cCase cases[] = {{{1, 1, 1, 1}, 4, 1, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
                           {{10, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 2, 1, {{0, 0}, {1, 10}}},
                           {{5, 5, 5}, 8, 100, {{0, 2}}},
                           {{100, 100, 100}, 8, 128, {{0, 1}, {2, 2}}},
                           {{0, 0, 0, 9}, 3, 1, {{0, 1}, {2, 2}, {3, 3}}},
                           {{}, 4, 1, {}},
                           {{3, 3}, 0, 1, {}}};
    for (const cCase& c : cases) {
        Dyn::WorkRange ranges[8];
        const int32_t count =
            Dyn::SplitWeighted(c.weights.data(), static_cast<int32_t>(c.weights.size()), c.tasks, c.minWeight, ranges);
        ASSERT_EQ(count, static_cast<int32_t>(c.ranges.size())) << c.weights.size() << " over " << c.tasks;
        for (int32_t i = 0; i < count; ++i) {
            EXPECT_EQ(ranges[i].first, c.ranges[static_cast<size_t>(i)].first);
            EXPECT_EQ(ranges[i].last, c.ranges[static_cast<size_t>(i)].second);
        }
    }
}

namespace {

// Records the thread each task ran on.
class cThreadTask final : public Dyn::Task {
public:
    void Run() override {
        ranOn = std::this_thread::get_id();
        ++runs;
    }
    std::thread::id ranOn;
    std::atomic<int32_t> runs{0};
};

} // namespace

TEST(PhysicsTaskScheduler, TheCallerTakesPartAndTakesBackWhatNoWorkerStarted) {
    const std::thread::id caller = std::this_thread::get_id();
    // No thread, or a batch of one: everything runs here. With idle workers the caller still runs
    // the first task itself.
    for (const uint32_t threads : {0u, 3u}) {
        Dyn::TaskScheduler scheduler;
        scheduler.Init(threads);
        std::vector<cThreadTask> one(1);
        Dyn::Task* onePointer[] = {&one[0]};
        scheduler.RunTasksWithCaller(onePointer, 1);
        EXPECT_EQ(one[0].ranOn, caller) << threads;
        for (int round = 0; round < 20; ++round) {
            std::vector<cThreadTask> tasks(5);
            std::vector<Dyn::Task*> pointers;
            for (cThreadTask& task : tasks)
                pointers.push_back(&task);
            scheduler.RunTasksWithCaller(pointers.data(), 5);
            for (const cThreadTask& task : tasks)
                EXPECT_EQ(task.runs.load(), 1);
            EXPECT_EQ(tasks[0].ranOn, caller);
            if (threads == 0) {
                for (const cThreadTask& task : tasks)
                    EXPECT_EQ(task.ranOn, caller);
            }
        }
        EXPECT_EQ(scheduler.QueuedCount(), 0u);
    }
    // The one worker is held by another caller's task and a third caller's batch waits in the
    // queue: the caller runs its whole batch itself, returns without the worker, and leaves the
    // other batch where it is.
    Dyn::TaskScheduler scheduler;
    scheduler.Init(1);
    cGateTask gate;
    Dyn::Task* busy[] = {&gate};
    std::thread busyCaller([&] { scheduler.RunTasks(busy, 1); });
    ASSERT_TRUE(WaitFor([&] { return gate.started.load(); }));
    cRunLog log;
    std::vector<cLogTask> others{{log, 0}, {log, 1}};
    std::vector<Dyn::Task*> otherPointers = Pointers(others);
    std::thread otherCaller([&] { scheduler.RunTasks(otherPointers.data(), 2); });
    ASSERT_TRUE(WaitFor([&] { return scheduler.QueuedCount() == 2; }));
    std::vector<cThreadTask> mine(4);
    std::vector<Dyn::Task*> minePointers;
    for (cThreadTask& task : mine)
        minePointers.push_back(&task);
    scheduler.RunTasksWithCaller(minePointers.data(), 4);
    for (const cThreadTask& task : mine) {
        EXPECT_EQ(task.runs.load(), 1);
        EXPECT_EQ(task.ranOn, caller);
    }
    EXPECT_EQ(scheduler.QueuedCount(), 2u);
    EXPECT_EQ(log.Size(), 0u);
    // The worker, once free, still finds the other batch and its counts.
    gate.released = true;
    busyCaller.join();
    otherCaller.join();
    EXPECT_EQ(log.Size(), 2u);
    EXPECT_EQ(scheduler.QueuedCount(), 0u);
}
