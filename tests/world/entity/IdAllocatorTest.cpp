// The entity id allocators' saved reuse order: the released ids first, then the live game
// entities', and a loaded allocator goes on handing out ids after every never-used one. Requested
// ids outside a range and saved ids outside it are handled without touching another slot.
#include "world/entity/IdAllocator.h"

#include "script/ScriptTableReader.h"
#include "script/ScriptTableWriter.h"
#include "support/GameScript.h"
#include "world/entity/GameEntity.h"
#include "world/entity/WorldOperator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class IdAllocatorTest : public ::testing::Test {
protected:
    void SetUp() override { ResetIdPools(); }
    void TearDown() override { ResetIdPools(); }

    void Save(const cIdAllocator& ids, const WorldOperator* world) {
        ASSERT_TRUE(script.Run("Saved = {}"));
        cScriptTableWriter writer(script.Context().Globals().Field("Saved"));
        ids.SaveUsed(writer, world);
    }
    void Load(cIdAllocator& ids) {
        cScriptTableReader reader(script.Context().Globals().Field("Saved"));
        ids.LoadUsed(reader);
    }

    cGameScript script;
};

} // namespace

TEST_F(IdAllocatorTest, SavedUsedIdsComeAfterNeverUsedOnes) {
    WorldOperator world;
    cIdAllocator ids(0, 4096);
    for (int32_t i = 1; i <= 5; ++i)
        ids.Allocate(0, nullptr);
    ids.Release(2);
    ids.Release(4);
    // Live game entities of ids 1, 3 and 5 (taken from the global allocator after a reset).
    for (int32_t id : {1, 3, 5}) {
        auto* e = new SGameEntity(true, id);
        e->Insert(nullptr, &world, cMatrix4::Identity());
        ASSERT_EQ(e->Id(), id);
    }
    Save(ids, &world);
    EXPECT_EQ(script.Keys("Saved.used"), "0,1,2,3,4");
    std::vector<std::string> saved;
    for (int32_t k = 0; k < 5; ++k)
        saved.push_back(script.Text(("Saved.used[" + std::to_string(k) + "]").c_str()));
    EXPECT_EQ(saved, (std::vector<std::string>{"2", "4", "1", "3", "5"}));

    cIdAllocator loaded(0, 4096);
    Load(loaded);
    const std::vector<int32_t> free = loaded.FreeIds();
    ASSERT_EQ(free.size(), 4095u);
    EXPECT_EQ(std::vector<int32_t>(free.end() - 5, free.end()), (std::vector<int32_t>{2, 4, 1, 3, 5}));
    EXPECT_EQ(loaded.FreeCount(), 4095);
    EXPECT_EQ(loaded.Allocate(0, nullptr), 6);
    // The loaded entities then ask for their own ids.
    EXPECT_EQ(loaded.Allocate(3, nullptr), 3);
    EXPECT_EQ(loaded.FreeCount(), 4093);
}

TEST_F(IdAllocatorTest, HostileIdsTouchNoOtherSlot) {
    // Requested ids: the range's base, past the end and beyond 16 bits give the next free id.
    const struct {
        int32_t base;
        int32_t wanted;
        int32_t expected;
    } cases[] = {
        {0, 4096, 1},     {0, 70000, 1}, {0, 65536, 1},   {4096, 4096, 4097}, {4096, 70000, 4097},
        {4096, 12, 4097}, {0, 0, 1},     {0, 4095, 4095}, {4096, 8191, 8191},
    };
    for (const auto& c : cases) {
        cIdAllocator ids(c.base, 4096);
        EXPECT_EQ(ids.Allocate(c.wanted, nullptr), c.expected) << c.base << " wanted " << c.wanted;
        EXPECT_EQ(ids.FreeCount(), 4094) << c.base << " wanted " << c.wanted;
    }

    // A save listing ids outside the range, the base and text: skipped.
    ASSERT_TRUE(script.Run("Saved = {used = {[0] = 9000, [1] = -3, [2] = 0, [3] = 4096, [4] = 70000, [5] = 7, "
                           "[6] = 'x'}}"));
    cIdAllocator ids(0, 4096);
    Load(ids);
    const std::vector<int32_t> free = ids.FreeIds();
    ASSERT_EQ(free.size(), 4095u);
    EXPECT_EQ(free.back(), 7);
    EXPECT_EQ(free.front(), 1);
    EXPECT_EQ(ids.FreeCount(), 4095);
}

TEST_F(IdAllocatorTest, BothPoolsSaveUnderTheirSections) {
    WorldOperator world;
    auto* low = new SGameEntity(true, 0);
    low->Insert(nullptr, &world, cMatrix4::Identity());
    auto* high = new SGameEntity(false, 0);
    high->Insert(nullptr, &world, cMatrix4::Identity());
    ASSERT_TRUE(script.Run("Saved = {}"));
    {
        cScriptTableWriter writer(script.Context().Globals().Field("Saved"));
        SaveIdPools(writer, &world);
    }
    EXPECT_EQ(script.Keys("Saved"), "cont0,cont1");
    EXPECT_EQ(script.Text("Saved.cont0.used[0]"), "1");
    EXPECT_EQ(script.Text("Saved.cont1.used[0]"), "4097");

    ResetIdPools();
    {
        cScriptTableReader reader(script.Context().Globals().Field("Saved"));
        LoadIdPools(reader);
    }
    EXPECT_EQ(GetEntityIdAllocator(true).FreeIds().back(), 1);
    EXPECT_EQ(GetEntityIdAllocator(false).FreeIds().back(), 4097);
}
