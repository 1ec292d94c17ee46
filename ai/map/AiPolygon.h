#pragma once
// Splits a simple polygon of the plane into convex pieces, greedily: each piece starts at the most
// convex corner whose triangle holds no other remaining vertex, then grows one vertex at a time
// backwards, else forwards, along the ring while it stays convex (within the tolerance) and empty;
// it is then cut off the ring and the next piece starts where it ended. The ring is expected
// counter-clockwise; a clockwise one fails the convexity tests and comes out as triangles. A ring
// in which no corner qualifies (a self-crossing outline) ends the decomposition early; the pieces
// found by then stay valid. Quadratic to cubic in the vertex count; it runs once per scene load.
#include "core/math/Vector2.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class AiPolygon {
public:
    // Decomposes at once; the vertices must outlive the object only during the constructor.
    AiPolygon(const std::vector<cVector2>& vertices, float tolerance);

    int32_t GetPieceCount() const { return static_cast<int32_t>(pieces.size()); }
    // The indices into the vertex list of one piece, counter-clockwise from its back end.
    std::vector<int32_t> GetPiece(int32_t index) const { return pieces[static_cast<size_t>(index)]; }

private:
    bool IsEmptyTriangle(int32_t first, int32_t stop, int32_t a, int32_t b, int32_t c) const;
    bool StartPiece();
    bool GrowBackward();
    bool GrowForward();
    float Turn(int32_t a, int32_t b, int32_t c) const;

    const std::vector<cVector2>& points;
    float tolerance;
    std::vector<int32_t> next;
    std::vector<int32_t> previous;
    int32_t ringCount = 0;
    int32_t start = 0;
    // The piece under construction, from its back end b to its front end f.
    std::vector<int32_t> piece;
    int32_t back = -1;
    int32_t front = -1;
    std::vector<std::vector<int32_t>> pieces;
};
