#include "world/scene/Landscape.h"

#include "support/DebugLogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

// A grid with its row pointers, as the AI map hands it over.
struct sGrid {
    sGrid(int32_t rowCount, int32_t columnCount)
        : cells(rowCount, std::vector<int8_t>(columnCount, 0)), rows(rowCount) {
        for (int32_t x = 0; x < rowCount; ++x)
            rows[x] = cells[x].data();
    }
    int8_t** Rows() { return rows.data(); }
    std::vector<std::string> Picture(int32_t rowCount, int32_t columnCount) const {
        std::vector<std::string> picture;
        for (int32_t x = 0; x < rowCount; ++x) {
            std::string row;
            for (int32_t z = 0; z < columnCount; ++z)
                row += cells[x][z] ? '#' : '.';
            picture.push_back(row);
        }
        return picture;
    }
    std::vector<std::vector<int8_t>> cells;
    std::vector<int8_t*> rows;
};

// A one-tile landscape (33 x 33 cells) whose land ('#', height 5) lies as drawn from cell (0, 0),
// row by row along x; 'o' is a hole of the terrain, everything else water 10 m deep.
cRefPtr<MLandscape> LandscapeOf(const std::vector<std::string>& picture) {
    cRefPtr<cTerrain> terrain;
    terrain.Attach(new cTerrain(nullptr, cString("picture")));
    terrain->SetGridSize(1, 1);
    for (int32_t x = 0; x < cTerrain::kNodeSamples; ++x)
        for (int32_t z = 0; z < cTerrain::kNodeSamples; ++z) {
            const char cell = static_cast<size_t>(x) < picture.size() && static_cast<size_t>(z) < picture[x].size()
                                  ? picture[x][z]
                                  : '~';
            terrain->SetHeightAt(cell == '#' ? 5.0f : (cell == 'o' ? cTerrain::kNoGround : -10.0f), 0, 0, x, z);
        }
    cRefPtr<MLandscape> landscape;
    landscape.Attach(new MLandscape);
    landscape->SetTerrain(terrain.Get());
    return landscape;
}

std::vector<std::string> Build(const std::vector<std::string>& picture, const BlockedGridLayer& layer,
                               int32_t shownRows, int32_t shownColumns) {
    sGrid grid(33, 33);
    LandscapeOf(picture)->BuildBlockedGrid(grid.Rows(), 1, layer);
    for (const auto& row : grid.cells)
        for (int8_t cell : row)
            EXPECT_TRUE(cell == 0 || cell == 1);
    return grid.Picture(shownRows, shownColumns);
}

BlockedGridLayer Layer(float clearance, float closingWidth, int32_t blockStep = 1) {
    BlockedGridLayer layer;
    layer.depth = 2.0f;
    layer.cellSize = 10.0f;
    layer.blockStep = blockStep;
    layer.clearance = clearance;
    layer.closingWidth = closingWidth;
    return layer;
}

} // namespace

TEST(BlockedGrid, PropagationMatchesTheKingDistanceReference) {
    std::mt19937 random(119);
    for (int32_t round = 0; round < 20; ++round) {
        const int32_t rowCount = 1 + static_cast<int32_t>(random() % 24);
        const int32_t columnCount = 1 + static_cast<int32_t>(random() % 24);
        sGrid grid(rowCount, columnCount);
        for (auto& row : grid.cells)
            for (int8_t& cell : row)
                cell = random() % 9 == 0 ? static_cast<int8_t>(random() % 12) : 0;
        const auto start = grid.cells;
        MLandscape::PropagateDistances(grid.Rows(), rowCount, columnCount);
        for (int32_t x = 0; x < rowCount; ++x)
            for (int32_t z = 0; z < columnCount; ++z) {
                int32_t expected = 0;
                for (int32_t qx = 0; qx < rowCount; ++qx)
                    for (int32_t qz = 0; qz < columnCount; ++qz)
                        expected = std::max(expected, start[qx][qz] - std::max(std::abs(qx - x), std::abs(qz - z)));
                ASSERT_EQ(grid.cells[x][z], expected) << round << ": " << x << ", " << z;
            }
    }
}

TEST(BlockedGrid, ClearanceGrowsLandByWholeCells) {
    const std::vector<std::string> island = {
        "..........", "..........", "..........", "....###...", "....###...", "....###...",
    };
    // Clearance 0: c = 1, the land as it is; 30 m at 10 m cells: c = 4, three cells of water
    // around it.
    EXPECT_EQ(Build(island, Layer(0.0f, 0.0f), 9, 10), (std::vector<std::string>{
                                                           "..........",
                                                           "..........",
                                                           "..........",
                                                           "....###...",
                                                           "....###...",
                                                           "....###...",
                                                           "..........",
                                                           "..........",
                                                           "..........",
                                                       }));
    EXPECT_EQ(Build(island, Layer(30.0f, 0.0f), 10, 11), (std::vector<std::string>{
                                                             ".#########.",
                                                             ".#########.",
                                                             ".#########.",
                                                             ".#########.",
                                                             ".#########.",
                                                             ".#########.",
                                                             ".#########.",
                                                             ".#########.",
                                                             ".#########.",
                                                             "...........",
                                                         }));
    // A hole of the terrain starts as water.
    EXPECT_EQ(Build({"ooo", "ooo", "ooo"}, Layer(0.0f, 0.0f), 3, 3), (std::vector<std::string>{"...", "...", "..."}));
}

TEST(BlockedGrid, ClosingFillsNarrowGapsOnly) {
    const std::vector<std::string> strait = {
        "..........", "..........", "..####.##.", "..####.##.", "..####.##.", "..........", "..........",
    };
    // 8 m: n = int(8 / 18 + 1.5) = 1, no closing; 20 m: n = 2 closes the one-cell strait.
    const auto open = Build(strait, Layer(0.0f, 8.0f), 7, 10);
    EXPECT_EQ(open[3], "..####.##.");
    const auto closed = Build(strait, Layer(0.0f, 20.0f), 7, 10);
    EXPECT_EQ(closed, (std::vector<std::string>{
                          "..........",
                          "..........",
                          "..#######.",
                          "..#######.",
                          "..#######.",
                          "..........",
                          "..........",
                      }));
}

TEST(BlockedGrid, CleanUpFreesSpursAndEndsOnACoastThatLooped) {
    // Cells with fewer than two blocked neighbours go, and so then do the cells they leave alone:
    // a line is eaten from its end.
    const auto cleaned = Build(
        {
            "..........",
            ".###......",
            ".###.....#",
            ".###......",
            "..........",
            ".....#....",
            ".....#....",
            "..........",
            ".#######..",
            "..........",
        },
        Layer(0.0f, 0.0f), 10, 10);
    EXPECT_EQ(cleaned, (std::vector<std::string>{
                           "..........",
                           ".###......",
                           ".###......",
                           ".###......",
                           "..........",
                           "..........",
                           "..........",
                           "..........",
                           "..........",
                           "..........",
                       }));

    // Cell (2, 2) has a lone other stretch of water in direction 7 only: it sets nothing, so the
    // sweeps end with the coast as it was.
    const std::vector<std::string> coast = {
        "..####",
        "..####",
        ".#####",
    };
    cDebugLogCapture log;
    EXPECT_EQ(Build(coast, Layer(0.0f, 0.0f), 4, 7), (std::vector<std::string>{
                                                         "..####.",
                                                         "..####.",
                                                         ".#####.",
                                                         ".......",
                                                     }));
    EXPECT_TRUE(log.Lines().empty());
}

TEST(BlockedGrid, BlockDilateFillsOnlyWholeSquares) {
    sGrid grid(10, 10);
    grid.cells[5][1] = 1;
    grid.cells[9][9] = 3;
    grid.cells[2][8] = 1;
    MLandscape::BlockDilate(grid.Rows(), 10, 10, 4);
    EXPECT_EQ(grid.Picture(10, 10), (std::vector<std::string>{
                                        "..........",
                                        "..........",
                                        "........#.",
                                        "..........",
                                        "####......",
                                        "####......",
                                        "####......",
                                        "####......",
                                        "..........",
                                        ".........#",
                                    }));
    EXPECT_EQ(grid.cells[9][9], 3);
    MLandscape::BlockDilate(grid.Rows(), 10, 10, 1);
    EXPECT_EQ(grid.cells[9][9], 3);
}

TEST(BlockedGrid, NoTerrainLeavesTheGridAlone) {
    sGrid grid(4, 4);
    grid.cells[1][1] = 7;
    MLandscape landscape;
    landscape.BuildBlockedGrid(grid.Rows(), 1, Layer(30.0f, 30.0f));
    EXPECT_EQ(grid.cells[1][1], 7);
    EXPECT_EQ(landscape.GetHeightAt(0.0f, 0.0f), -1000.0f);
}
