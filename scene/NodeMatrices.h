#pragma once
// A node's world matrix and its inverse worked out without writing the node's caches. The caches
// are filled by whoever first asks for a stale matrix; a query that runs on several workers at
// once (a blast testing a unit's hit volumes) must not fill them, or two workers write the same
// matrix while a third reads it. These give the same values the caching path would.
#include "core/math/Matrix4.h"

class c3dNode;

// local x parent world for affine matrices: the 3x3 parts and translations combine, and the
// fourth column is exactly (0, 0, 0, 1) whatever rounding left in the inputs.
inline void AffineMultiply(const cMatrix4& a, const cMatrix4& b, cMatrix4& out) {
    for (int r = 0; r < 4; ++r) {
        const float x = a.m[r][0], y = a.m[r][1], z = a.m[r][2];
        for (int c = 0; c < 3; ++c)
            out.m[r][c] = x * b.m[0][c] + y * b.m[1][c] + z * b.m[2][c] + (r == 3 ? b.m[3][c] : 0.0f);
    }
    out.m[0][3] = out.m[1][3] = out.m[2][3] = 0.0f;
    out.m[3][3] = 1.0f;
}

// The cached world matrix where it and its node are valid, else the one made from the local
// matrices up the parents.
cMatrix4 ReadWorldMatrix(c3dNode& node);
// The cached inverse where it is valid, else the inverse of ReadWorldMatrix.
cMatrix4 ReadInverseWorldMatrix(c3dNode& node, const cMatrix4& world);
