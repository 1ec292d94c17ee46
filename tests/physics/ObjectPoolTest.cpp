#include "physics/ObjectPool.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct cRecord {
    int32_t value = 0;
    Dyn::Array<int32_t> owned;
    cRecord* prev = nullptr;
    cRecord* next = nullptr;
};

std::vector<int32_t> Values(const Dyn::ObjectPool<cRecord>& pool) {
    std::vector<int32_t> values;
    for (const cRecord* r = pool.First(); r != pool.End(); r = r->next)
        values.push_back(r->value);
    return values;
}

} // namespace

TEST(PhysicsObjectPool, RecordsInUseStayInOrderOfAllocation) {
    Dyn::ObjectPool<cRecord> pool;
    EXPECT_EQ(pool.BlockCount(), 1u);
    std::vector<cRecord*> records;
    for (int32_t i = 0; i < 4; ++i) {
        records.push_back(pool.Alloc());
        records.back()->value = i;
    }
    pool.Free(records[1]);
    EXPECT_EQ(Values(pool), (std::vector<int32_t>{0, 2, 3}));
    // The freed record is the first taken again, fresh, and linked in last.
    records[3]->owned.PushBack(1);
    cRecord* again = pool.Alloc();
    EXPECT_EQ(again, records[1]);
    EXPECT_EQ(again->value, 0);
    EXPECT_EQ(pool.Count(), 4u);
    EXPECT_EQ(Values(pool), (std::vector<int32_t>{0, 2, 3, 0}));
    pool.MoveBefore(records[3], records[0]);
    EXPECT_EQ(Values(pool), (std::vector<int32_t>{3, 0, 2, 0}));
    pool.MoveAfter(records[3], records[2]);
    EXPECT_EQ(Values(pool), (std::vector<int32_t>{0, 2, 3, 0}));
}

TEST(PhysicsObjectPool, AThousandRecordsABlockAndClearKeepsTheBlocks) {
    Dyn::ObjectPool<cRecord> pool;
    for (int32_t i = 0; i < 1001; ++i)
        pool.Alloc()->owned.PushBack(i);
    EXPECT_EQ(pool.BlockCount(), 2u);
    pool.Clear();
    EXPECT_EQ(pool.Count(), 0u);
    EXPECT_EQ(pool.First(), pool.End());
    for (int32_t i = 0; i < 2000; ++i) {
        cRecord* record = pool.Alloc();
        ASSERT_TRUE(record->owned.IsEmpty());
    }
    EXPECT_EQ(pool.BlockCount(), 2u);
    EXPECT_EQ(pool.Count(), 2000u);
}
