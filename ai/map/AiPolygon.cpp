#include "ai/map/AiPolygon.h"

#include "ai/map/PlanarGeometry.h"

#include <cfloat>
#include <utility>

AiPolygon::AiPolygon(const std::vector<cVector2>& vertices, float tolerance) : points(vertices), tolerance(tolerance) {
    const int32_t n = static_cast<int32_t>(points.size());
    if (n < 3) return;
    next.resize(static_cast<size_t>(n));
    previous.resize(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        next[static_cast<size_t>(i)] = i + 1 < n ? i + 1 : 0;
        previous[static_cast<size_t>(i)] = i > 0 ? i - 1 : n - 1;
    }
    ringCount = n;
    start = 0;
    while (ringCount > 2) {
        if (!StartPiece()) break;
        for (int32_t step = 0; step < ringCount - 3; ++step)
            if (!GrowBackward() && !GrowForward()) break;
        next[static_cast<size_t>(back)] = front;
        previous[static_cast<size_t>(front)] = back;
        ringCount = ringCount + 2 - static_cast<int32_t>(piece.size());
        pieces.push_back(std::move(piece));
        piece.clear();
        start = front;
    }
}

float AiPolygon::Turn(int32_t a, int32_t b, int32_t c) const {
    return TurnAngle2(points[static_cast<size_t>(a)], points[static_cast<size_t>(b)], points[static_cast<size_t>(c)]);
}

bool AiPolygon::IsEmptyTriangle(int32_t first, int32_t stop, int32_t a, int32_t b, int32_t c) const {
    // A vertex on an edge or a corner blocks the triangle as well.
    for (int32_t p = first; p != stop; p = next[static_cast<size_t>(p)]) {
        float u = 0.0f, v = 0.0f, w = 0.0f;
        Barycentric2(points[static_cast<size_t>(a)], points[static_cast<size_t>(b)], points[static_cast<size_t>(c)],
                     points[static_cast<size_t>(p)], u, v, w);
        if (u >= 0.0f && v >= 0.0f && u + v <= 1.0f) return false;
    }
    return true;
}

bool AiPolygon::StartPiece() {
    float bestTurn = -FLT_MAX;
    int32_t best = -1;
    int32_t v = start;
    do {
        const int32_t p = previous[static_cast<size_t>(v)];
        const int32_t q = next[static_cast<size_t>(v)];
        const float w = Turn(p, v, q);
        if (w > bestTurn && IsEmptyTriangle(next[static_cast<size_t>(q)], p, p, v, q)) {
            bestTurn = w;
            best = v;
        }
        v = next[static_cast<size_t>(v)];
    } while (v != start);
    if (best < 0) {
        start = -1;
        return false;
    }
    back = previous[static_cast<size_t>(best)];
    front = next[static_cast<size_t>(best)];
    piece = {back, best, front};
    return true;
}

bool AiPolygon::GrowBackward() {
    const int32_t a = previous[static_cast<size_t>(back)];
    if (Turn(a, back, next[static_cast<size_t>(back)]) < -tolerance) return false;
    if (Turn(previous[static_cast<size_t>(front)], front, a) < -tolerance) return false;
    if (!IsEmptyTriangle(next[static_cast<size_t>(front)], a, a, back, front)) return false;
    back = a;
    piece.insert(piece.begin(), a);
    return true;
}

bool AiPolygon::GrowForward() {
    const int32_t c = next[static_cast<size_t>(front)];
    if (Turn(previous[static_cast<size_t>(front)], front, c) < -tolerance) return false;
    if (Turn(c, back, next[static_cast<size_t>(back)]) < -tolerance) return false;
    if (!IsEmptyTriangle(next[static_cast<size_t>(c)], back, back, front, c)) return false;
    front = c;
    piece.push_back(c);
    return true;
}
