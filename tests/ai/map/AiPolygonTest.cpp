#include "ai/map/AiPolygon.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr float kOneDegree = 0.017453292f;

std::vector<std::vector<int32_t>> Pieces(const std::vector<cVector2>& ring, float tolerance = kOneDegree) {
    const AiPolygon polygon(ring, tolerance);
    std::vector<std::vector<int32_t>> pieces;
    for (int32_t i = 0; i < polygon.GetPieceCount(); ++i)
        pieces.push_back(polygon.GetPiece(i));
    return pieces;
}

using PieceList = std::vector<std::vector<int32_t>>;

// Two of the rings worked by hand:
// - two triangles whose shared vertex 3 (6, 0) lies halfway along the side from 0 to 1: corner 0
//   turns most (asin 0.949) but vertex 3 sits on the far side of its triangle (weights 1/2 and 1/2,
//   sum exactly 1), which blocks it; corner 2 (pi/4) starts [1, 2, 3], corner 4 (0.588) then
//   [3, 4, 0], and the three vertices left on the bottom line make the last piece;
// - a square whose left side is dented in at (0.01, 1), a right turn of 0.57 degrees: the piece
//   started at corner 0 grows backwards over the dent (within the tolerance) and takes the ring.
TEST(AiPolygonTest, DecomposesIntoConvexPieces) {
    struct Case {
        const char* name;
        std::vector<cVector2> ring;
        PieceList pieces;
    };
    const Case cases[] = {
        {"L hexagon", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, {{3, 4, 5, 0}, {2, 3, 0, 1}}},
        {"clockwise square", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, {{3, 0, 1}, {3, 1, 2}}},
        {"counter-clockwise square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {{2, 3, 0, 1}}},
        {"triangle", {{0, 0}, {4, 0}, {0, 3}}, {{0, 1, 2}}},
        {"two points", {{0, 0}, {4, 0}}, {}},
        {"vertex on the far side", {{0, 0}, {12, 0}, {9, 3}, {6, 0}, {0, 4}}, {{1, 2, 3}, {3, 4, 0}, {3, 0, 1}}},
        {"dented square", {{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0.01f, 1}}, {{2, 3, 4, 0, 1}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Pieces(c.ring), c.pieces) << c.name;
}

TEST(AiPolygonTest, ToleranceAcceptsSlightRightTurns) {
    // The corner at (10, 0) turns right by about 0.57 degrees.
    const std::vector<cVector2> ring{{0, 0}, {10, 0}, {20, -0.1f}, {20, 10}, {0, 10}};
    EXPECT_EQ(Pieces(ring).size(), 1u);
    EXPECT_GT(Pieces(ring, 0.0f).size(), 1u);
}

TEST(AiPolygonTest, VertexOnCandidateEdgeBlocksTheTriangle) {
    // A notch whose tip (2, 2) lies exactly on the diagonal from (0, 0) to (4, 4): the piece that
    // would span that diagonal is refused, so every piece keeps off the notch.
    const std::vector<cVector2> ring{{0, 0}, {4, 0}, {4, 4}, {2, 2}, {0, 4}};
    const PieceList pieces = Pieces(ring);
    ASSERT_EQ(pieces.size(), 2u);
    for (const std::vector<int32_t>& piece : pieces) {
        bool hasTip = false;
        for (const int32_t index : piece)
            hasTip |= index == 3;
        EXPECT_TRUE(hasTip);
    }
}

TEST(AiPolygonTest, SelfCrossingRingStopsWithoutHanging) {
    // A bow tie: whatever pieces it yields, every index is a vertex of the ring.
    const std::vector<cVector2> ring{{0, 0}, {4, 4}, {4, 0}, {0, 4}};
    for (const std::vector<int32_t>& piece : Pieces(ring))
        for (const int32_t index : piece)
            EXPECT_LT(static_cast<uint32_t>(index), 4u);
}

} // namespace
