// The accessors that make engine and game services on first use, and the destroyers of those the
// game deletes before process exit.
#include "ai/map/AiMap.h"
#include "app/GameHelper.h"
#include "core/SingletonRegistry.h"
#include "environment/EffectLibrary.h"
#include "media/GuiSoundPlayer.h"
#include "units/air/PlaneGlobals.h"
#include "world/TerrainGrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

namespace {

class SingletonAccessorsTest : public ::testing::Test {
protected:
    void SetUp() override { DestroySingletons(); }
    void TearDown() override { DestroySingletons(); }

    static int32_t Registered(const cSingletonBase* object) {
        const auto& entries = GetSingletonRegistry()->Entries();
        return static_cast<int32_t>(std::count(entries.begin(), entries.end(), object));
    }
};

template <class T> void ExpectSameObjectRegisteredOnce(T* (*accessor)()) {
    T* first = accessor();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(accessor(), first);
    const auto& entries = GetSingletonRegistry()->Entries();
    EXPECT_EQ(std::count(entries.begin(), entries.end(), static_cast<cSingletonBase*>(first)), 1);
}

} // namespace

TEST_F(SingletonAccessorsTest, EveryAccessorReturnsOneRegisteredObject) {
    ExpectSameObjectRegisteredOnce(&GetEffectLibrary);
    ExpectSameObjectRegisteredOnce(&GetAiMap);
    ExpectSameObjectRegisteredOnce(&GetTerrainGrid);
    ExpectSameObjectRegisteredOnce(&GetGameHelper);
    ExpectSameObjectRegisteredOnce(&GetGuiSoundPlayer);
    ExpectSameObjectRegisteredOnce(&GetPlaneGlobals);
}

TEST_F(SingletonAccessorsTest, ThreadsRacingTheFirstCallGetOneObject) {
    TerrainGrid* seen[4] = {};
    std::thread threads[4];
    for (int32_t i = 0; i < 4; ++i)
        threads[i] = std::thread([&seen, i] { seen[i] = GetTerrainGrid(); });
    for (std::thread& thread : threads)
        thread.join();
    for (TerrainGrid* object : seen)
        EXPECT_EQ(object, seen[0]);
    EXPECT_EQ(Registered(seen[0]), 1);
}

TEST_F(SingletonAccessorsTest, DestroyersUnregisterAndTheNextCallMakesANewObject) {
    struct sCase {
        cSingletonBase* (*make)();
        cSingletonBase* (*find)();
        void (*destroy)();
    };
    const sCase cases[] = {
        {[]() -> cSingletonBase* { return GetGuiSoundPlayer(); },
         []() -> cSingletonBase* { return cGuiSoundPlayer::Instance(); }, &DestroyGuiSoundPlayer},
        {[]() -> cSingletonBase* { return GetPlaneGlobals(); },
         []() -> cSingletonBase* { return MPlaneGlobals::Instance(); }, &DestroyPlaneGlobals},
    };
    for (const sCase& c : cases) {
        // Never made: nothing to do.
        c.destroy();
        EXPECT_EQ(c.find(), nullptr);
        cSingletonBase* first = c.make();
        c.destroy();
        EXPECT_EQ(c.find(), nullptr);
        EXPECT_EQ(Registered(first), 0);
        cSingletonBase* second = c.make();
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(Registered(second), 1);
    }
}
