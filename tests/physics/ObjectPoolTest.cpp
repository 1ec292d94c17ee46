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
    // Moving a record before or after itself changes nothing.
    pool.MoveBefore(records[2], records[2]);
    pool.MoveAfter(records[2], records[2]);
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

    // Records given back one by one all stay on the free list: taking as many again needs no block.
    Dyn::ObjectPool<cRecord> full;
    std::vector<cRecord*> taken;
    for (int32_t i = 0; i < 1000; ++i)
        taken.push_back(full.Alloc());
    full.Free(taken[10]);
    full.Free(taken[20]);
    full.Free(taken[30]);
    for (int32_t i = 0; i < 3; ++i)
        full.Alloc();
    EXPECT_EQ(full.BlockCount(), 1u);
    EXPECT_EQ(full.Count(), 1000u);
}

namespace {

// A record that owns nothing, as the pool's compaction needs.
struct cPlainRecord {
    int32_t value = 0;
    cPlainRecord* prev = nullptr;
    cPlainRecord* next = nullptr;
};

} // namespace

// Compaction moves the records in use to the front of the blocks in list order: their values and
// order stay, each is reported once at its new place, the list is linked both ways, and records
// taken afterwards come from right behind them.
TEST(PhysicsObjectPool, CompactionLaysTheRecordsOutInListOrderAndKeepsWhatTheyHold) {
    Dyn::ObjectPool<cPlainRecord> pool;
    std::vector<cPlainRecord*> records;
    for (int32_t i = 0; i < 1500; ++i) {
        records.push_back(pool.Alloc());
        records.back()->value = i;
    }
    // Scatter the list: every third record leaves, and a run from the second block moves ahead
    // of the first.
    for (int32_t i = 0; i < 1500; i += 3)
        pool.Free(records[static_cast<size_t>(i)]);
    for (int32_t i = 1400; i < 1410; ++i)
        if (i % 3 != 0) pool.MoveBefore(records[static_cast<size_t>(i)], pool.First());
    std::vector<int32_t> before;
    for (const cPlainRecord* r = pool.First(); r != pool.End(); r = r->next)
        before.push_back(r->value);

    Dyn::Array<cPlainRecord> scratch;
    std::vector<cPlainRecord*> reported;
    pool.Compact(scratch, [&reported](cPlainRecord* r) { reported.push_back(r); });

    ASSERT_EQ(pool.Count(), 1000u);
    ASSERT_EQ(reported.size(), 1000u);
    std::vector<int32_t> after;
    const cPlainRecord* previous = nullptr;
    int32_t gaps = 0;
    for (cPlainRecord* r = pool.First(); r != pool.End(); r = r->next) {
        after.push_back(r->value);
        EXPECT_EQ(r, reported[after.size() - 1]);
        if (previous) {
            EXPECT_EQ(r->prev, previous);
            // Within a block the next record is the next one in memory.
            if (r != previous + 1) ++gaps;
        }
        previous = r;
    }
    EXPECT_EQ(after, before);
    // 1,000 records fill exactly the first block.
    EXPECT_EQ(gaps, 0);
    // The next record taken comes fresh from the free records behind them, linked in last.
    cPlainRecord* fresh = pool.Alloc();
    EXPECT_EQ(fresh->value, 0);
    EXPECT_EQ(fresh->prev, previous);
    EXPECT_EQ(pool.BlockCount(), 2u);
    for (int32_t i = 0; i < 999; ++i)
        pool.Alloc();
    // 2,000 in use: both blocks, no third.
    EXPECT_EQ(pool.BlockCount(), 2u);
}
