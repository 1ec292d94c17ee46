#include "physics/shapes/HullHelpers.h"

namespace Dyn {

int32_t& HullFace::Neighbour(int32_t a, int32_t b) {
    static thread_local int32_t none;
    for (int32_t k = 0; k < 3; ++k) {
        const int32_t p = v[k], q = v[(k + 1) % 3];
        if ((p == a && q == b) || (p == b && q == a)) return n[(k + 2) % 3];
    }
    none = -1;
    return none;
}

void HullFace::FixBackToBack(PtrArray<HullFace>& table, HullFace& s, HullFace& t) {
    for (int32_t k = 0; k < 3; ++k) {
        const int32_t a = s.v[(k + 1) % 3];
        const int32_t b = s.v[(k + 2) % 3];
        const int32_t acrossS = s.Neighbour(a, b);
        const int32_t acrossT = t.Neighbour(a, b);
        if (acrossS >= 0 && table[static_cast<uint32_t>(acrossS)])
            table[static_cast<uint32_t>(acrossS)]->Neighbour(a, b) = acrossT;
        if (acrossT >= 0 && table[static_cast<uint32_t>(acrossT)])
            table[static_cast<uint32_t>(acrossT)]->Neighbour(a, b) = acrossS;
    }
}

int32_t FindExtremeVertex(const Vec3* points, const Vec3& direction, int32_t count, const int32_t* states) {
    int32_t best = -1;
    float bestDot = 0.0f;
    for (int32_t i = 0; i < count; ++i) {
        if (states[i] == kVertexExcluded) continue;
        const float d = Dot(points[i], direction);
        if (best < 0 || d > bestDot) best = i, bestDot = d;
    }
    return best;
}

int32_t FindRobustExtremeVertex(const Vec3& direction, const Vec3* points, int32_t count, int32_t* states) {
    const Vec3 byZ = Cross(direction, {0.0f, 0.0f, 1.0f});
    const Vec3 byY = Cross(direction, {0.0f, 1.0f, 0.0f});
    Vec3 u = byZ.LengthSquared() > byY.LengthSquared() ? byZ : byY;
    u.Normalize();
    const Vec3 w = Cross(u, direction);
    auto probe = [&](float degrees) {
        const float a = DegreesToRadians(degrees);
        const Vec3 tilted = direction + (w * Cos(a) + u * Sin(a)) * 0.025f;
        return FindExtremeVertex(points, tilted, count, states);
    };
    while (true) {
        const int32_t index = FindExtremeVertex(points, direction, count, states);
        if (index < 0) return -1;
        if (states[index] == kVertexAccepted) return index;
        int32_t previous = -1;
        bool havePrevious = false;
        for (int32_t step = 0; step <= 8; ++step) {
            const float angle = 45.0f * static_cast<float>(step);
            const int32_t h = probe(angle);
            if (havePrevious && index == previous && index == h) {
                states[index] = kVertexAccepted;
                return index;
            }
            if (havePrevious && previous != h) {
                int32_t fine = previous;
                for (float a = angle - 40.0f; a <= angle; a += 5.0f) {
                    const int32_t next = probe(a);
                    if (index == fine && index == next) {
                        states[index] = kVertexAccepted;
                        return index;
                    }
                    fine = next;
                }
            }
            previous = h;
            havePrevious = true;
        }
        states[index] = kVertexExcluded;
    }
}

HullFace* SelectFarthestFace(const PtrArray<HullFace>& faces, float tolerance) {
    HullFace* best = nullptr;
    for (HullFace* face : faces) {
        if (!face) continue;
        if (!best || face->distance > best->distance) best = face;
    }
    return best && best->distance > tolerance ? best : nullptr;
}

void CompactVertices(int32_t sourceCount, int32_t& newCount, const Vec3* source, Vec3* dest, int32_t* indices,
                     int32_t indexCount) {
    Array<int32_t> mapping;
    mapping.Resize(static_cast<uint32_t>(sourceCount));
    for (int32_t& m : mapping)
        m = 0;
    newCount = 0;
    for (int32_t i = 0; i < indexCount; ++i) {
        int32_t& m = mapping[static_cast<uint32_t>(indices[i])];
        if (m == 0) {
            dest[newCount] = source[indices[i]];
            m = ++newCount;
        }
        indices[i] = m - 1;
    }
}

} // namespace Dyn
