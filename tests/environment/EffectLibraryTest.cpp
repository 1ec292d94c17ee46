// The effect library used from several threads at once, as units starting their engine and fire
// effects on the world step's workers use it: every request gets its definition and the index
// holds nothing once the last reference is gone.
#include "environment/EffectDef.h"
#include "environment/EffectLibrary.h"
#include "support/GameScript.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

TEST(EffectLibraryThreads, WorkersRequestingAndReleasingDefinitionsAtOnceEachGetTheirOwnId) {
    cGameScript script;
    ASSERT_TRUE(script.Run("Effects = {}\n"
                           "for i = 1, 16 do Effects[i] = {Name = 'Effect' .. i, Q = {Type = 'Flare'}} end\n"));
    GetEffectLibrary()->ForgetNames();
    constexpr int32_t kThreads = 8;
    constexpr int32_t kRounds = 400;
    std::atomic<int32_t> wrong{0};
    std::vector<std::thread> threads;
    for (int32_t t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &wrong] {
            for (int32_t round = 0; round < kRounds; ++round) {
                const int32_t id = 1 + (t + round) % 16;
                cEffectDef* definition = GetEffectById(id, false);
                if (!definition || definition->Id() != id) ++wrong;
                // Every other round by name, which reads the names of the script table once.
                if (round % 2 == 0 && GetEffectLibrary()->FindByName(cString("Effect3")) != 3) ++wrong;
                ReleaseRef(definition);
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(GetEffectLibrary()->Count(), 0u);
}
