#include "core/math/Grid.h"

#include <gtest/gtest.h>

TEST(Grid, StepsAndNeighbours) {
    struct Case {
        int32_t direction, row, column;
    };
    const Case steps[] = {{0, 5, 4}, {1, 6, 4}, {2, 6, 5}, {3, 6, 6}, {4, 5, 6},
                          {5, 4, 6}, {6, 4, 5}, {7, 4, 4}, {8, 5, 5}, {-1, 5, 5}};
    for (const Case& c : steps) {
        int32_t row = 5, column = 5;
        GridStep(row, column, c.direction);
        EXPECT_EQ(row, c.row) << c.direction;
        EXPECT_EQ(column, c.column) << c.direction;
    }

    const char* rows[] = {"abc", "def"};
    EXPECT_EQ(GridNeighbour(rows, 2, 3, 0, 0, 2, '#'), 'd');
    EXPECT_EQ(GridNeighbour(rows, 2, 3, 1, 1, 5, '#'), 'c');
    EXPECT_EQ(GridNeighbour(rows, 2, 3, 0, 0, 0, '#'), '#'); // left of the first column
    EXPECT_EQ(GridNeighbour(rows, 2, 3, 0, 1, 6, '#'), '#'); // above the first row
    EXPECT_EQ(GridNeighbour(rows, 2, 3, 1, 2, 3, '#'), '#'); // past the last row and column
}
