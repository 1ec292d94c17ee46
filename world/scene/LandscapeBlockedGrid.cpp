// The AI map's blocked-cell grid of a landscape.
//
// Land and shallows start blocked with the clearance in cells as their value; distance propagation
// spreads falling values over the water around them, so every cell within the clearance ends
// positive. Closing then grows the blocked area by the closing width and erodes it back, which
// fills gaps narrower than that width. Clean-up sweeps free blocked cells with fewer than two
// blocked neighbours and block free cells that would otherwise leave a blocked cell between two
// separate stretches of water. Last, the grid is coarsened into squares of blockStep cells.
#include "core/DebugLog.h"
#include "core/math/FloatToInt.h"
#include "world/scene/Landscape.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr int32_t kMaxCells = 100;
// Beyond any sweep count an ordinary map needs; a grid that still changes then is left as it is.
constexpr int32_t kMaxSweeps = 100000;

// Directions 0..7 around (x, z): x is the row, z the column.
constexpr int32_t kDirX[8] = {0, 1, 1, 1, 0, -1, -1, -1};
constexpr int32_t kDirZ[8] = {-1, -1, 0, 1, 1, 1, 0, -1};

class cGrid {
public:
    cGrid(int8_t** rows, int32_t rowCount, int32_t columnCount)
        : rows(rows), rowCount(rowCount), columnCount(columnCount) {}

    bool Inside(int32_t x, int32_t z) const { return x >= 0 && z >= 0 && x < rowCount && z < columnCount; }
    int8_t At(int32_t x, int32_t z, int8_t outside) const { return Inside(x, z) ? rows[x][z] : outside; }

    // One clean-up sweep over rows [firstRow, endRow): whether a cell changed, and the rows of the
    // first and last cell that made a change.
    bool Sweep(int32_t firstRow, int32_t endRow, int32_t& firstChange, int32_t& lastChange) {
        bool changed = false;
        for (int32_t x = firstRow; x < endRow; ++x)
            for (int32_t z = 0; z < columnCount; ++z) {
                if (rows[x][z] <= 0) continue;
                if (CleanCell(x, z)) {
                    if (!changed) firstChange = x;
                    lastChange = x;
                    changed = true;
                }
            }
        return changed;
    }

    int8_t** rows;
    int32_t rowCount;
    int32_t columnCount;

private:
    bool CleanCell(int32_t x, int32_t z) {
        rows[x][z] = 1;
        bool blocked[8];
        int32_t blockedCount = 0;
        for (int32_t d = 0; d < 8; ++d) {
            blocked[d] = At(x + kDirX[d], z + kDirZ[d], 0) > 0;
            blockedCount += blocked[d];
        }
        if (blockedCount < 2) {
            rows[x][z] = 0;
            return true;
        }
        int32_t run[8] = {};
        int32_t counter = 0;
        for (int32_t d = 0; d < 8; ++d) {
            if (blocked[d] && !blocked[(d + 7) % 8]) ++counter;
            if (!blocked[d]) run[d] = counter;
        }
        int32_t runCount = counter + 1;
        if (!blocked[7]) {
            for (int32_t d = 0; d < 8; ++d)
                if (!blocked[d] && run[d] == counter) run[d] = 0;
            --runCount;
        }
        if (runCount < 2) return false;
        int32_t size[8] = {};
        for (int32_t d = 0; d < 8; ++d)
            if (!blocked[d]) ++size[run[d]];
        int32_t largest = 0;
        for (int32_t r = 1; r < runCount; ++r)
            if (size[r] > size[largest]) largest = r;
        // Only a value that really changes counts, or the sweeps could repeat the same grid forever.
        bool changed = false;
        for (int32_t d = 0; d < 7; ++d) {
            if (blocked[d] || run[d] == largest) continue;
            const int32_t nx = x + kDirX[d];
            const int32_t nz = z + kDirZ[d];
            if (!Inside(nx, nz) || rows[nx][nz] == 1) continue;
            rows[nx][nz] = 1;
            changed = true;
        }
        return changed;
    }
};

} // namespace

void MLandscape::PropagateDistances(int8_t** rows, int32_t rowCount, int32_t columnCount) {
    if (!rows || rowCount <= 0 || columnCount <= 0) return;
    // The fixed point of the neighbour passes is max over all cells q of value(q) - kingDistance,
    // which a forward and a backward sweep reach exactly: any shortest king path can take its
    // moves with a downward part first (forward sweep) and the rest after (backward sweep).
    for (int32_t x = 0; x < rowCount; ++x)
        for (int32_t z = 0; z < columnCount; ++z) {
            int32_t best = rows[x][z];
            if (z > 0) best = std::max(best, rows[x][z - 1] - 1);
            if (x > 0) {
                const int8_t* above = rows[x - 1];
                best = std::max(best, above[z] - 1);
                if (z > 0) best = std::max(best, above[z - 1] - 1);
                if (z + 1 < columnCount) best = std::max(best, above[z + 1] - 1);
            }
            rows[x][z] = static_cast<int8_t>(best);
        }
    for (int32_t x = rowCount - 1; x >= 0; --x)
        for (int32_t z = columnCount - 1; z >= 0; --z) {
            int32_t best = rows[x][z];
            if (z + 1 < columnCount) best = std::max(best, rows[x][z + 1] - 1);
            if (x + 1 < rowCount) {
                const int8_t* below = rows[x + 1];
                best = std::max(best, below[z] - 1);
                if (z > 0) best = std::max(best, below[z - 1] - 1);
                if (z + 1 < columnCount) best = std::max(best, below[z + 1] - 1);
            }
            rows[x][z] = static_cast<int8_t>(best);
        }
}

void MLandscape::BlockDilate(int8_t** rows, int32_t rowCount, int32_t columnCount, int32_t blockStep) {
    if (!rows || blockStep < 2) return;
    for (int32_t x0 = 0; x0 + blockStep <= rowCount; x0 += blockStep)
        for (int32_t z0 = 0; z0 + blockStep <= columnCount; z0 += blockStep) {
            bool any = false;
            for (int32_t x = x0; x < x0 + blockStep && !any; ++x)
                for (int32_t z = z0; z < z0 + blockStep; ++z)
                    if (rows[x][z] != 0) {
                        any = true;
                        break;
                    }
            if (!any) continue;
            for (int32_t x = x0; x < x0 + blockStep; ++x)
                std::fill(rows[x] + z0, rows[x] + z0 + blockStep, int8_t{1});
        }
}

void MLandscape::BuildBlockedGrid(int8_t** rows, int32_t step, const BlockedGridLayer& layer) const {
    if (!terrain || !rows || step < 1) return;
    const int32_t rowCount = (terrain->GetSampleCountX() - 1) / step + 1;
    const int32_t columnCount = (terrain->GetSampleCountZ() - 1) / step + 1;
    cGrid grid(rows, rowCount, columnCount);

    const int32_t c = FloatToInt(layer.clearance / layer.cellSize + 1.5f, 1, kMaxCells);
    for (int32_t x = 0; x < rowCount; ++x)
        for (int32_t z = 0; z < columnCount; ++z)
            rows[x][z] = terrain->GetSampleHeight(x * step, z * step) >= -layer.depth ? static_cast<int8_t>(c) : 0;
    if (c > 1) PropagateDistances(rows, rowCount, columnCount);

    const int32_t n = FloatToInt(layer.closingWidth / (layer.cellSize * 1.8f) + 1.5f, 0, kMaxCells);
    if (n >= 2) {
        for (int32_t x = 0; x < rowCount; ++x)
            for (int32_t z = 0; z < columnCount; ++z)
                if (rows[x][z] > 0) rows[x][z] = static_cast<int8_t>(n);
        PropagateDistances(rows, rowCount, columnCount);
        for (int32_t x = 1; x + 1 < rowCount; ++x)
            for (int32_t z = 1; z + 1 < columnCount; ++z)
                if (rows[x][z] == 0 && rows[x][z - 1] > 0 && rows[x + 1][z] > 0 && rows[x][z + 1] > 0 &&
                    rows[x - 1][z] > 0)
                    rows[x][z] = 1;
        for (int32_t i = 1; i < n; ++i)
            for (int32_t x = 0; x < rowCount; ++x)
                for (int32_t z = 0; z < columnCount; ++z) {
                    if (rows[x][z] != i) continue;
                    bool enclosed = true;
                    for (int32_t d = 0; d < 8 && enclosed; ++d)
                        enclosed = grid.At(x + kDirX[d], z + kDirZ[d], 127) >= i;
                    if (enclosed) rows[x][z] = static_cast<int8_t>(i + 1);
                }
        for (int32_t x = 0; x < rowCount; ++x)
            for (int32_t z = 0; z < columnCount; ++z)
                if (rows[x][z] < n) rows[x][z] = 0;
    }

    int32_t firstRow = 0;
    int32_t endRow = rowCount;
    for (int32_t sweep = 0;; ++sweep) {
        if (sweep == kMaxSweeps) {
            DebugPrintLine("Landscape: blocked grid still changing after %d sweeps", kMaxSweeps);
            break;
        }
        int32_t firstChange = 0;
        int32_t lastChange = 0;
        if (!grid.Sweep(firstRow, endRow, firstChange, lastChange)) break;
        firstRow = std::max(firstChange - 2, 0);
        endRow = std::min(lastChange + 2, rowCount);
    }
    BlockDilate(rows, rowCount, columnCount, layer.blockStep);
}
