// The traffic's placement grid finds the cell lines a box covers; its link holder watches one
// entity and lets go of it.
#include "core/link/LinkRegistry.h"
#include "world/TrafficGrid.h"
#include "world/TrafficLinkHolder.h"
#include "world/entity/Entity.h"

#include <gtest/gtest.h>

namespace {

cBoundingBox Box(float x0, float z0, float x1, float z1) {
    cBoundingBox box;
    box.min = {x0, -1000.0f, z0};
    box.max = {x1, 1000.0f, z1};
    return box;
}

} // namespace

TEST(TrafficGrid, TheRangeHoldsTheLinesFromTheBoxMinimumUpToBelowItsMaximum) {
    struct Case {
        const char* what;
        float originX, originZ, cell;
        cBoundingBox box;
        int32_t firstColumn, lastColumn, firstRow, lastRow;
    };
    const Case cases[] = {
        // Lines 0, 10, 20 lie in [0, 25); in [5, 20) only 10.
        {"from the origin", 0, 0, 10, Box(0, 5, 25, 20), 0, 2, 1, 1},
        // The maximum on a line leaves that line out, the minimum on one keeps it.
        {"on the lines", 0, 0, 10, Box(10, 10, 30, 40), 1, 2, 1, 3},
        // Offsets 2..10 from 100 hold lines 104 and 108; -50..-42 hold -50 and -46.
        {"away from the origin", 100, -50, 4, Box(102, -50, 110, -42), 1, 2, 0, 1},
        // A box inside one cell covers no line.
        {"inside a cell", 0, 0, 10, Box(11, 11, 19, 19), 2, 1, 2, 1},
        {"no cell size", 0, 0, 0, Box(0, 0, 50, 50), 0, -1, 0, -1},
    };
    for (const Case& c : cases) {
        const cTrafficGrid grid(c.originX, c.originZ, c.cell);
        const cTrafficGrid::Range range = grid.RangeOf(c.box);
        EXPECT_EQ(range.firstColumn, c.firstColumn) << c.what;
        EXPECT_EQ(range.lastColumn, c.lastColumn) << c.what;
        EXPECT_EQ(range.firstRow, c.firstRow) << c.what;
        EXPECT_EQ(range.lastRow, c.lastRow) << c.what;
    }
}

TEST(TrafficLinkHolder, HoldsOneLinkAndLetsGoOfItWhenDestroyedOrMoved) {
    SEntity plane, other;
    cLinkRegistry* links = GetLinkRegistry();
    {
        cTrafficLinkHolder holder(&plane);
        EXPECT_EQ(holder.Watched(), &plane);
        EXPECT_TRUE(links->IsLinked(&plane, &holder));
        holder.Watch(&other);
        EXPECT_FALSE(links->IsLinked(&plane, &holder));
        EXPECT_TRUE(links->IsLinked(&other, &holder));
        EXPECT_EQ(links->Find(&other, &holder)->RefCount(), 1) << "watching again adds no reference";
        holder.Watch(&other);
        EXPECT_EQ(links->Find(&other, &holder)->RefCount(), 1);

        // The watched entity's removal notice: the holder forgets it.
        links->NotifyDeleted(&other);
        EXPECT_EQ(holder.Watched(), nullptr);
        holder.Watch(&plane);
    }
    EXPECT_EQ(plane.cLinkHandle::Links().Count(), 0);
    EXPECT_EQ(other.cLinkHandle::Links().Count(), 0);
}
