#include "physics/geometry/Polygon.h"

namespace Dyn {

namespace {

void BuildRing(int32_t n, Array<int32_t>& previous, Array<int32_t>& next) {
    previous.Resize(static_cast<uint32_t>(n));
    next.Resize(static_cast<uint32_t>(n));
    for (int32_t i = 1; i <= n; ++i) {
        previous[static_cast<uint32_t>(i - 1)] = i - 2;
        next[static_cast<uint32_t>(i - 1)] = i;
    }
    if (n == 0) return;
    previous[0] = n - 1;
    next[static_cast<uint32_t>(n - 1)] = 0;
}

} // namespace

bool IsCounterClockwise2D(const Vec2& a, const Vec2& b, const Vec2& c) {
    const float abx = b.x - a.x, aby = b.y - a.y, acx = c.x - a.x, acy = c.y - a.y;
    const float left = abx * acy;
    const float right = aby * acx;
    return left - right > 0.0f;
}

void Barycentric2D(const Vec2& a, const Vec2& b, const Vec2& c, const Vec2& p, float& wb, float& wc, float& wa) {
    const Vec2 e0{c.x - a.x, c.y - a.y}, e1{b.x - a.x, b.y - a.y}, e2{p.x - a.x, p.y - a.y};
    const float d00 = e0.x * e0.x + e0.y * e0.y;
    const float d01 = e0.x * e1.x + e0.y * e1.y;
    const float d02 = e0.x * e2.x + e0.y * e2.y;
    const float d11 = e1.x * e1.x + e1.y * e1.y;
    const float d12 = e1.x * e2.x + e1.y * e2.y;
    const float den = d00 * d11 - d01 * d01;
    wb = (d00 * d12 - d01 * d02) / den;
    wc = (d11 * d02 - d01 * d12) / den;
    wa = 1.0f - wb - wc;
}

bool InTriangle2D(const Vec2& a, const Vec2& b, const Vec2& c, const Vec2& p) {
    float wb, wc, wa;
    Barycentric2D(a, b, c, p, wb, wc, wa);
    return wb >= 0.0f && wc >= 0.0f && wb + wc <= 1.0f;
}

void EarClipPolygon(Array<IndexPair>& out, const Vec2* v, int32_t count) {
    if (count <= 3 || !v) return;
    Array<int32_t> previous, next;
    BuildRing(count, previous, next);
    const uint32_t start = out.Count();
    int32_t remaining = count;
    int32_t b = 0;
    // Steps since the last ear: a full turn without one means no ear is left to find.
    int32_t idle = 0;
    while (remaining > 3) {
        const int32_t g = previous[static_cast<uint32_t>(b)];
        const int32_t c = next[static_cast<uint32_t>(b)];
        bool ear = IsCounterClockwise2D(v[g], v[b], v[c]);
        for (int32_t t = next[static_cast<uint32_t>(c)]; ear && t != g; t = next[static_cast<uint32_t>(t)])
            if (InTriangle2D(v[g], v[b], v[c], v[t])) ear = false;
        if (ear) {
            out.PushBack({g, c});
            next[static_cast<uint32_t>(g)] = c;
            previous[static_cast<uint32_t>(c)] = g;
            --remaining;
            idle = 0;
        } else if (++idle > remaining) {
            out.Resize(start);
            return;
        }
        b = c;
    }
}

PolygonDecomposition::PolygonDecomposition(const Vec2* vertices, int32_t count)
    : polygon(vertices), vertexCount(count) {
    if (count >= 3 && vertices) Decompose();
}

void PolygonDecomposition::InitRing() {
    BuildRing(vertexCount, previous, next);
}

bool PolygonDecomposition::Left(int32_t a, int32_t b, int32_t c) const {
    return IsCounterClockwise2D(polygon[a], polygon[b], polygon[c]);
}

bool PolygonDecomposition::Empty(int32_t from, int32_t to, int32_t a, int32_t b, int32_t c) const {
    for (int32_t t = from; t != to; t = next[static_cast<uint32_t>(t)])
        if (InTriangle2D(polygon[a], polygon[b], polygon[c], polygon[t])) return false;
    return true;
}

void PolygonDecomposition::Decompose() {
    InitRing();
    cursor = 0;
    remaining = vertexCount;
    auto Prev = [this](int32_t i) { return previous[static_cast<uint32_t>(i)]; };
    auto Next = [this](int32_t i) { return next[static_cast<uint32_t>(i)]; };
    while (remaining >= 3) {
        int32_t i = cursor;
        int32_t tried = 0;
        while (!(Left(Prev(i), i, Next(i)) && Empty(Next(Next(i)), Prev(i), Prev(i), i, Next(i)))) {
            i = Next(i);
            if (++tried > remaining) {
                // No corner to start a piece from: not a simple counter-clockwise polygon.
                pieces.Clear();
                diagonals.Clear();
                return;
            }
        }
        cursor = i;
        Array<int32_t> piece;
        piece.PushBack(Prev(i));
        piece.PushBack(i);
        piece.PushBack(Next(i));
        int32_t first = Prev(i), last = Next(i);
        for (int32_t outside = remaining - 3; outside > 0; --outside) {
            const int32_t d = Prev(first);
            const int32_t e = Next(last);
            if (Left(d, first, piece[1]) && Left(Prev(last), last, d) && Empty(Next(last), d, d, first, last)) {
                piece.Insert(0, d);
                first = d;
            } else if (Left(Prev(last), last, e) && Left(e, first, piece[1]) && Empty(Next(e), first, first, last, e)) {
                piece.PushBack(e);
                last = e;
            } else {
                diagonals.PushBack({first, last});
                break;
            }
        }
        next[static_cast<uint32_t>(first)] = last;
        previous[static_cast<uint32_t>(last)] = first;
        remaining = remaining + 2 - static_cast<int32_t>(piece.Count());
        pieces.PushBack(piece);
        cursor = last;
    }
}

void PolygonDecomposition::CopyPairList(Array<IndexPair>& out) const {
    out = diagonals;
}

void PolygonDecomposition::CopyIndexList(int32_t number, Array<int32_t>& out) const {
    out.Clear();
    if (number < 0 || static_cast<uint32_t>(number) >= pieces.Count()) return;
    out = pieces[static_cast<uint32_t>(number)];
}

} // namespace Dyn
