#include "core/math/Grid.h"

namespace {

struct cGridOffset {
    int32_t row;
    int32_t column;
};

constexpr cGridOffset kSteps[8] = {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}};

} // namespace

void GridStep(int32_t& row, int32_t& column, int32_t direction) {
    if (direction < 0 || direction > 7) return;
    row += kSteps[direction].row;
    column += kSteps[direction].column;
}

char GridNeighbour(const char* const* rows, int32_t rowCount, int32_t columnCount, int32_t row, int32_t column,
                   int32_t direction, char fallback) {
    GridStep(row, column, direction);
    if (row < 0 || row >= rowCount || column < 0 || column >= columnCount) return fallback;
    return rows[row][column];
}
