// The effect library used from several threads at once, as units starting their engine and fire
// effects on the world step's workers use it: every request gets its definition and the index
// holds nothing once the last reference is gone.
#include "environment/EffectDef.h"
#include "environment/EffectElement.h"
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

// One process-wide library over the script's "Effects" table: a definition is shared while anyone
// holds it, leaves the index with its last reference and is then read again from the table; once
// the table is released only a forced request still makes one, while the name index keeps the
// names it had.
TEST(EffectLibrary, DefinitionsAreSharedWhileHeldAndReadAgainAfterTheLastRelease) {
    cGameScript script;
    ASSERT_TRUE(script.Run("Effects = {}\n"
                           "Effects[4] = {Name = 'Blast', Type = 'Fx', Comment = 'hit',\n"
                           "  Boom = {Type = 'flare', Autostart = true, Delay = 3, NoFilterDist = 25},\n"
                           "  Glow = {Type = 'Light'}, {Type = 'NoSuchKind'}}\n"
                           "Effects[9] = 'not an entry'\n"));
    cEffectLibrary* library = GetEffectLibrary();
    library->ForgetNames();

    cEffectDef* first = GetEffectById(4, false);
    cEffectDef* second = GetEffectById(4, false);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->RefCount(), 2);
    EXPECT_EQ(library->Count(), 1u);
    EXPECT_STREQ(first->Name().CStr(), "Blast");
    ASSERT_EQ(first->ElementCount(), 2);
    int32_t index = -1;
    const cEffectElement* boom = first->FindElement(cString("Boom"), index);
    ASSERT_NE(boom, nullptr);
    EXPECT_EQ(boom->GetKind(), 5);
    EXPECT_TRUE(boom->autostart);
    EXPECT_EQ(boom->delay, 3);
    EXPECT_FLOAT_EQ(boom->noFilterDist, 25.0f);
    // The base keys' defaults.
    const cEffectElement* glow = first->FindElement(cString("glow"), index);
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ(glow->GetKind(), 0);
    EXPECT_FALSE(glow->autostart);
    EXPECT_EQ(glow->delay, 0);
    EXPECT_EQ(glow->noFilterDist, 0.0f);
    ReleaseRef(first);
    EXPECT_EQ(library->Count(), 1u);
    ReleaseRef(second);
    EXPECT_EQ(library->Count(), 0u);

    // Read again: a change to the entry shows in the next definition.
    ASSERT_TRUE(script.Run("Effects[4].Boom.Delay = 8\n"));
    cEffectDef* again = GetEffectById(4, false);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->FindElement(cString("Boom"), index)->delay, 8);
    ReleaseRef(again);

    // Ids of nothing, an entry that is no table, and names.
    EXPECT_EQ(GetEffectById(0, true), nullptr);
    EXPECT_EQ(GetEffectById(-4, true), nullptr);
    EXPECT_EQ(GetEffectById(9, false), nullptr);
    cEffectDef* forced = GetEffectById(9, true);
    ASSERT_NE(forced, nullptr);
    EXPECT_EQ(forced->Id(), 9);
    EXPECT_EQ(forced->ElementCount(), 0);
    EXPECT_FALSE(forced->IsActiveFor({}, nullptr));
    ReleaseRef(forced);
    EXPECT_EQ(library->FindByName(cString("bLAST")), 4);
    EXPECT_EQ(library->FindByName(cString("Blas")), 0);
    EXPECT_EQ(GetEffectByName(cString(""), true), nullptr);

    ReleaseEffectTable();
    EXPECT_EQ(script.Text("type(Effects)"), "nil");
    EXPECT_EQ(GetEffectById(4, false), nullptr);
    EXPECT_EQ(library->FindByName(cString("Blast")), 4);
    cEffectDef* empty = GetEffectByName(cString("blast"), true);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->Id(), 4);
    EXPECT_EQ(empty->ElementCount(), 0);
    ReleaseRef(empty);
    EXPECT_EQ(library->Count(), 0u);
}
