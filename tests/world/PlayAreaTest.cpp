// Leaving the play area: the playfield rectangle shrunk by a margin.
#include "world/PlayArea.h"

#include <gtest/gtest.h>

TEST(PlayAreaTest, OutsideTheRectangleShrunkByTheMargin) {
    // A mode rectangle from x -3000 to 5000 and z -1000 to 2000, so that no two edges mirror.
    std::array<cVector3, 16> corners{};
    corners[6 * 2] = {-3000.0f, 0.0f, 2000.0f};
    corners[6 * 2 + 1] = {5000.0f, 0.0f, -1000.0f};
    cPlayfield field;
    field.Setup(6, corners, 20000.0f, 20000.0f);
    const struct {
        float x, z, margin;
        bool outside;
    } cases[] = {
        // The edges belong to the play area.
        {-3000.0f, 0.0f, 0.0f, false},
        {5000.0f, 0.0f, 0.0f, false},
        {0.0f, 2000.0f, 0.0f, false},
        {0.0f, -1000.0f, 0.0f, false},
        {5000.0f, 2000.0f, 0.0f, false},
        {-3000.5f, 0.0f, 0.0f, true},
        {5000.5f, 0.0f, 0.0f, true},
        {0.0f, 2000.5f, 0.0f, true},
        {0.0f, -1000.5f, 0.0f, true},
        // A margin moves every edge inwards.
        {-2950.0f, 0.0f, 100.0f, true},
        {4950.0f, 0.0f, 100.0f, true},
        {0.0f, 1950.0f, 100.0f, true},
        {0.0f, -950.0f, 100.0f, true},
        {-2850.0f, 1850.0f, 100.0f, false},
        {4850.0f, -850.0f, 100.0f, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsOutsidePlayArea(field, {c.x, 0.0f, c.z}, c.margin), c.outside)
            << c.x << " " << c.z << " " << c.margin;
}
