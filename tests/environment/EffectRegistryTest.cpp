#include "environment/EffectRegistry.h"

#include "core/thread/Job.h"
#include "core/thread/JobBatch.h"
#include "environment/DynamicLight.h"
#include "environment/Effect.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace {

// Counts its deletions and update steps.
class cCountedEffect : public cEffect {
public:
    explicit cCountedEffect(int32_t* deleted) : deleted(deleted) {}
    ~cCountedEffect() override { ++*deleted; }
    void UpdateFirst(float, cCamera*) override { ++firstSteps; }
    void UpdateSecond(float, cCamera*) override { ++secondSteps; }

    int32_t* deleted;
    int32_t firstSteps = 0;
    int32_t secondSteps = 0;
};

class cCountedLight : public cDynamicLight {
public:
    void Update(float time, cCamera*) override {
        lastTime = time;
        ++updates;
    }
    std::atomic<float> lastTime{0.0f};
    std::atomic<int32_t> updates{0};
};

// Releases its effect from inside a job of the batch.
class cReleaseJob : public cJob {
public:
    void Run(uintptr_t argument) override { reinterpret_cast<cEffect*>(argument)->Release(); }
};

class EffectRegistryTest : public ::testing::Test {
protected:
    void TearDown() override { GetEffectRegistry()->Clear(); }
    cEffectRegistry* registry = GetEffectRegistry();
    int32_t deleted = 0;
};

} // namespace

TEST_F(EffectRegistryTest, NewEffectJoinsWithOneReference) {
    auto* effect = new cCountedEffect(&deleted);
    ASSERT_EQ(registry->EffectCount(), 1);
    EXPECT_EQ(registry->EffectAt(0), effect);
    EXPECT_EQ(effect->RefCount(), 1);
    registry->Clear();
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(registry->EffectCount(), 0);
}

// An effect destroyed without its last release leaves the registry, so a later clear does not
// touch it; a second Add of a registered effect neither lists it twice nor takes a second reference.
TEST_F(EffectRegistryTest, DestroyedOrReaddedEffectIsHeldOnce) {
    {
        cCountedEffect onStack(&deleted);
        auto* queued = new cCountedEffect(&deleted);
        registry->DeferDelete(queued);
        ASSERT_EQ(registry->EffectCount(), 2);
        delete queued;
        EXPECT_EQ(registry->PendingCount(), 0);
    }
    EXPECT_EQ(deleted, 2);
    EXPECT_EQ(registry->EffectCount(), 0);

    auto* effect = new cCountedEffect(&deleted);
    registry->Add(effect);
    ASSERT_EQ(registry->EffectCount(), 1);
    EXPECT_EQ(effect->RefCount(), 1);
    registry->Clear();
    EXPECT_EQ(deleted, 3);
    EXPECT_EQ(registry->EffectCount(), 0);
}

TEST_F(EffectRegistryTest, ReleaseDuringBatchIsDeferredUntilUpdate) {
    auto* effect = new cCountedEffect(&deleted);
    effect->AddRef();
    cJobBatch* batch = GetJobBatch();
    cReleaseJob job;
    // Drop the registry's own reference first, so the job's release is the last one.
    effect->Stop();
    registry->Update(0.1f, nullptr);
    ASSERT_EQ(registry->EffectCount(), 0);
    ASSERT_EQ(deleted, 0);
    batch->Push(&job, reinterpret_cast<uintptr_t>(effect));
    batch->Run(true);
    EXPECT_EQ(deleted, 0);
    EXPECT_EQ(registry->PendingCount(), 1);
    registry->Update(0.1f, nullptr);
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(registry->PendingCount(), 0);
}

TEST_F(EffectRegistryTest, ReleaseWhileIdleDeletesAtOnce) {
    auto* effect = new cCountedEffect(&deleted);
    effect->AddRef();
    registry->Clear();
    EXPECT_EQ(deleted, 0);
    effect->Release();
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(registry->PendingCount(), 0);
}

TEST_F(EffectRegistryTest, StopAllStopsOneOrEvery) {
    auto* a = new cCountedEffect(&deleted);
    auto* b = new cCountedEffect(&deleted);
    // An effect the registry no longer holds: stopped and dropped, but still referenced here.
    int32_t otherDeleted = 0;
    auto* stranger = new cCountedEffect(&otherDeleted);
    stranger->AddRef();
    registry->StopAll(stranger);
    registry->Update(0.0f, nullptr);
    ASSERT_EQ(registry->EffectCount(), 2);
    EXPECT_FALSE(a->stopped);
    EXPECT_FALSE(b->stopped);
    stranger->stopped = false;
    registry->StopAll(stranger);
    EXPECT_FALSE(a->stopped || b->stopped || stranger->stopped);
    registry->StopAll(b);
    EXPECT_FALSE(a->stopped);
    EXPECT_TRUE(b->stopped);
    registry->StopAll(nullptr);
    EXPECT_TRUE(a->stopped);
    stranger->Release();
    EXPECT_EQ(otherDeleted, 1);
}

TEST_F(EffectRegistryTest, UpdateDropsOnlyFinishedEffects) {
    struct sCase {
        bool stopped, keepAlive, pendingElements;
        int32_t parts;
        bool dropped;
    };
    const sCase cases[] = {
        {false, false, false, 0, false}, {true, false, false, 0, true},  {true, true, false, 0, false},
        {true, false, true, 0, false},   {true, false, false, 1, false},
    };
    for (const sCase& c : cases) {
        int32_t gone = 0;
        auto* effect = new cCountedEffect(&gone);
        // The test's own reference keeps the steps readable after the registry lets go.
        effect->AddRef();
        effect->stopped = c.stopped;
        effect->keepAlive = c.keepAlive;
        effect->pendingElements = c.pendingElements;
        effect->partCount = c.parts;
        registry->Update(0.05f, nullptr);
        EXPECT_EQ(effect->firstSteps, 1);
        EXPECT_EQ(effect->secondSteps, 1);
        EXPECT_EQ(registry->EffectCount(), c.dropped ? 0 : 1);
        EXPECT_EQ(effect->RefCount(), c.dropped ? 1 : 2);
        registry->Clear();
        effect->Release();
        EXPECT_EQ(gone, 1);
    }
}

TEST_F(EffectRegistryTest, StoppedEffectStaysUntilItsLastPartEnds) {
    auto* effect = new cCountedEffect(&deleted);
    effect->partCount = 1;
    registry->StopAll(nullptr);
    registry->Update(0.05f, nullptr);
    EXPECT_EQ(registry->EffectCount(), 1);
    effect->partCount = 0;
    registry->Update(0.05f, nullptr);
    EXPECT_EQ(registry->EffectCount(), 0);
    EXPECT_EQ(deleted, 1);
}

TEST_F(EffectRegistryTest, LightsRunEachUpdateAndRemovalFillsTheGap) {
    auto first = std::make_unique<cCountedLight>();
    auto middle = std::make_unique<cCountedLight>();
    auto last = std::make_unique<cCountedLight>();
    ASSERT_EQ(registry->LightCount(), 3);
    registry->Update(0.25f, nullptr);
    for (cCountedLight* light : {first.get(), middle.get(), last.get()}) {
        EXPECT_EQ(light->updates.load(), 1);
        EXPECT_EQ(light->lastTime.load(), 0.25f);
    }
    middle.reset();
    ASSERT_EQ(registry->LightCount(), 2);
    EXPECT_EQ(registry->LightAt(0), first.get());
    EXPECT_EQ(registry->LightAt(1), last.get());
}
