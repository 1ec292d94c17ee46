// Scene entities that run effects: a simple effect keeps one running where the entity is, a
// periodic one starts a fresh effect every period where the entity then stands.
#include "environment/EffectRegistry.h"
#include "environment/Effect.h"
#include "script/proptree/PropTree.h"
#include "support/GameScript.h"
#include "world/entity/EntityPropertySource.h"
#include "world/entity/WorldOperator.h"
#include "world/scene/PeriodicEffect.h"
#include "world/scene/SimpleEffect.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

constexpr float kStep = 0.05f;

class EffectEntities : public ::testing::Test {
protected:
    // Each definition holds a quiet element: a definition without elements makes no effect.
    EffectEntities() {
        EXPECT_TRUE(script.Run("Effects = {[3] = {Name = 'smoke', Q = {Type = 'Flare'}},"
                               " [4] = {Name = 'flash', Q = {Type = 'Flare'}}}"));
    }
    ~EffectEntities() override { GetEffectRegistry()->Clear(); }

    // Places the entity at x with the scene properties and activates it.
    template <class T> T* Place(std::unique_ptr<CPropTree> properties, float x) {
        auto* entity = new T;
        entity->SetPropertySource(std::make_unique<SEntityPropertySource>(std::move(properties)));
        entity->Insert(nullptr, &world, At(x));
        return entity;
    }
    static cMatrix4 At(float x) {
        cMatrix4 m;
        m.SetTranslation({x, 0.0f, 0.0f});
        return m;
    }
    static std::unique_ptr<CPropTree> Props(int32_t effect) {
        auto tree = std::make_unique<CPropTree>();
        if (effect) tree->SetInt("Effect", effect);
        return tree;
    }
    // The steps (counted from 1) at which the periodic effect started one, over the steps given.
    static std::vector<int> StartSteps(PeriodicEffect* entity, int steps) {
        std::vector<int> at;
        for (int step = 1; step <= steps; ++step) {
            const int32_t before = entity->started;
            entity->Step(kStep);
            if (entity->started != before) at.push_back(step);
        }
        return at;
    }

    cGameScript script;
    WorldOperator world;
};

} // namespace

// Period 2 and Delay 0.5: the first at 0.5 s, then one every period, in whole steps; without
// "Period" every second, without "Delay" at once.
TEST_F(EffectEntities, PeriodicEffectStartsAfterTheDelayAndThenEveryPeriod) {
    auto tree = Props(4);
    tree->SetFloat("Period", 2.0f).SetFloat("Delay", 0.5f);
    PeriodicEffect* beacon = Place<PeriodicEffect>(std::move(tree), 10.0f);
    ASSERT_NE(beacon->Definition(), nullptr);
    const std::vector<int> at = StartSteps(beacon, 100);
    ASSERT_EQ(at.size(), 3u);
    EXPECT_EQ(at[0], 10) << "0.5 s";
    // A period is 40 steps, or 41 where the float count-down stays a hair above 0.
    EXPECT_GE(at[1] - at[0], 40);
    EXPECT_LE(at[1] - at[0], 41);
    EXPECT_EQ(at[2] - at[1], at[1] - at[0]);

    PeriodicEffect* plain = Place<PeriodicEffect>(Props(4), 0.0f);
    const std::vector<int> plainAt = StartSteps(plain, 45);
    ASSERT_EQ(plainAt.size(), 3u);
    EXPECT_EQ(plainAt[0], 1) << "no delay: at once";
    EXPECT_GE(plainAt[1] - plainAt[0], 20);
    EXPECT_LE(plainAt[1] - plainAt[0], 21);

    // A count-down that lands on 0 exactly starts the effect in that step.
    auto exact = Props(4);
    exact->SetFloat("Period", 2.0f).SetFloat("Delay", 0.5f);
    PeriodicEffect* onTime = Place<PeriodicEffect>(std::move(exact), 0.0f);
    onTime->Step(0.25f);
    EXPECT_FLOAT_EQ(onTime->timer, 0.25f);
    onTime->Step(0.25f);
    EXPECT_FLOAT_EQ(onTime->timer, 2.0f) << "started at 0";

    // Without an effect the timer still runs and nothing starts.
    PeriodicEffect* empty = Place<PeriodicEffect>(Props(0), 0.0f);
    EXPECT_TRUE(StartSteps(empty, 30).empty());
    EXPECT_FLOAT_EQ(empty->timer, 1.0f - 9 * kStep);
}

// Each started effect stays where it started and plays out by itself.
TEST_F(EffectEntities, PeriodicEffectsStayWhereTheyStarted) {
    PeriodicEffect* beacon = Place<PeriodicEffect>(Props(4), 10.0f);
    beacon->Step(kStep);
    cEffect* first = beacon->Last();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->autoRelease);
    EXPECT_EQ(first->WorldMatrix().Translation().x, 10.0f);
    beacon->SetLocalMatrix(At(30.0f));
    for (int i = 0; i < 20; ++i)
        beacon->Step(kStep);
    ASSERT_NE(beacon->Last(), first);
    EXPECT_EQ(beacon->Last()->WorldMatrix().Translation().x, 30.0f);
    EXPECT_EQ(GetEffectRegistry()->EffectCount(), 2);
}

// A simple effect follows its entity, starts again once run out, and is stopped with it; one whose
// effect can't start removes itself at its first frame.
TEST_F(EffectEntities, SimpleEffectFollowsRestartsAndEnds) {
    SimpleEffect* smoke = Place<SimpleEffect>(Props(3), 5.0f);
    smoke->UpdateFrame(kStep);
    cEffect* first = smoke->Running();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->WorldMatrix().Translation().x, 5.0f);
    smoke->SetLocalMatrix(At(8.0f));
    smoke->UpdateFrame(kStep);
    EXPECT_EQ(smoke->Running(), first);
    EXPECT_EQ(first->WorldMatrix().Translation().x, 8.0f) << "moved with the entity";

    first->AddRef(); // watched past the entity's reference
    first->Stop();   // it has run out
    smoke->UpdateFrame(kStep);
    EXPECT_EQ(smoke->Running(), nullptr);
    EXPECT_TRUE(first->autoRelease);
    smoke->UpdateFrame(kStep);
    cEffect* second = smoke->Running();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    first->Release();

    second->AddRef();
    smoke->Remove(KillReason::kSoft);
    for (int i = 0; i < 4; ++i) {
        SEntity::ProcessKillsAndRemovals();
        world.MarkDeadForDeletion();
        world.DeleteCountedDown();
    }
    EXPECT_TRUE(second->stopped) << "stopped when the entity went";
    EXPECT_TRUE(second->autoRelease);
    second->Release();

    for (int32_t effect : {0, 99}) {
        SimpleEffect* none = Place<SimpleEffect>(Props(effect), 0.0f);
        none->UpdateFrame(kStep);
        EXPECT_EQ(none->Running(), nullptr) << effect;
        EXPECT_TRUE(none->removalPending || none->killed) << effect;
    }
}
