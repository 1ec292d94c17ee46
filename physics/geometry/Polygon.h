#pragma once
// Planar polygon utilities: the 2D predicates, an ear-clipping triangulation that reports the
// diagonals it cuts, and a greedy decomposition of a simple polygon into convex pieces. Both take a
// counter-clockwise polygon as (x, y) pairs and work on a ring of the vertices still to be handled.
// Input they cannot handle (clockwise, self-intersecting) ends after a full turn of the ring without
// progress, with an empty result.
#include "physics/Array.h"
#include "physics/Scalar.h"

#include <cstdint>

namespace Dyn {

struct IndexPair {
    int32_t first = 0;
    int32_t second = 0;
};

// (b - a) x (c - a) > 0, strictly: collinear points are not counter-clockwise.
bool IsCounterClockwise2D(const Vec2& a, const Vec2& b, const Vec2& c);
// The weights of b, c and a at p.
void Barycentric2D(const Vec2& a, const Vec2& b, const Vec2& c, const Vec2& p, float& wb, float& wc, float& wa);
// p in the triangle, its border included.
bool InTriangle2D(const Vec2& a, const Vec2& b, const Vec2& c, const Vec2& p);

// Appends the diagonals of a triangulation of the polygon to out; nothing when none is found.
void EarClipPolygon(Array<IndexPair>& out, const Vec2* vertices, int32_t count);

class PolygonDecomposition {
public:
    PolygonDecomposition(const Vec2* vertices, int32_t count);

    int32_t PieceCount() const { return static_cast<int32_t>(pieces.Count()); }
    const Array<int32_t>& Piece(int32_t i) const { return pieces[static_cast<uint32_t>(i)]; }
    const Array<IndexPair>& Diagonals() const { return diagonals; }

    // The ring of the polygon's vertices in order.
    void InitRing();
    // out becomes exactly the cut diagonals, or empty.
    void CopyPairList(Array<IndexPair>& out) const;
    // out becomes exactly piece `number`'s vertex indices, or empty.
    void CopyIndexList(int32_t number, Array<int32_t>& out) const;
    // The diagonal at index (not range-checked).
    IndexPair GetPair(int32_t index) const { return diagonals[static_cast<uint32_t>(index)]; }

    const Array<int32_t>& Previous() const { return previous; }
    const Array<int32_t>& Next() const { return next; }

private:
    bool Left(int32_t a, int32_t b, int32_t c) const;
    // No ring vertex from `from` up to (not including) `to` lies in the triangle (a, b, c).
    bool Empty(int32_t from, int32_t to, int32_t a, int32_t b, int32_t c) const;
    void Decompose();

    const Vec2* polygon;
    int32_t vertexCount;
    int32_t remaining = 0;
    int32_t cursor = 0;
    Array<int32_t> previous;
    Array<int32_t> next;
    Array<Array<int32_t>> pieces;
    Array<IndexPair> diagonals;
};

} // namespace Dyn
