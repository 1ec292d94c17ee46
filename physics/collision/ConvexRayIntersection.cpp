#include "physics/collision/ShapeIntersect.h"

#include "physics/collision/Vec3dToFloat.h"
#include "physics/dynamics/Body.h"

namespace Dyn {

const ConvexRayIntersection ConvexRayIntersection::instance;

namespace {

// A segment never needs more rounds than this; one that does (a shape whose support mapping does
// not settle) counts as a miss.
constexpr int32_t kMaxRounds = 64;

// The simplex of support points and the closest point of its hull to x.
struct cRaySimplex {
    Vec3d s[4];
    int32_t count = 0;

    void Add(const Vec3d& p) {
        for (int32_t i = 0; i < count; ++i)
            if ((s[i] - p).LengthSquared() <= 1e-12) return;
        if (count < 4) s[count++] = p;
    }

    // Closest point of the triangle (a, b, c) to x, and the mask of the vertices that span it.
    static Vec3d ClosestOnTriangle(const Vec3d& x, const Vec3d& a, const Vec3d& b, const Vec3d& c, uint32_t& mask) {
        const Vec3d ab = b - a, ac = c - a, ax = x - a;
        const double d1 = Dot(ab, ax), d2 = Dot(ac, ax);
        if (d1 <= 0.0 && d2 <= 0.0) return mask = 1, a;
        const Vec3d bx = x - b;
        const double d3 = Dot(ab, bx), d4 = Dot(ac, bx);
        if (d3 >= 0.0 && d4 <= d3) return mask = 2, b;
        const double vc = d1 * d4 - d3 * d2;
        if (vc <= 0.0 && d1 >= 0.0 && d3 <= 0.0) {
            mask = 3;
            return a + ab * (d1 / (d1 - d3));
        }
        const Vec3d cx = x - c;
        const double d5 = Dot(ab, cx), d6 = Dot(ac, cx);
        if (d6 >= 0.0 && d5 <= d6) return mask = 4, c;
        const double vb = d5 * d2 - d1 * d6;
        if (vb <= 0.0 && d2 >= 0.0 && d6 <= 0.0) {
            mask = 5;
            return a + ac * (d2 / (d2 - d6));
        }
        const double va = d3 * d6 - d5 * d4;
        if (va <= 0.0 && d4 - d3 >= 0.0 && d5 - d6 >= 0.0) {
            mask = 6;
            return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
        }
        const double denominator = 1.0 / (va + vb + vc);
        mask = 7;
        return a + ab * (vb * denominator) + ac * (vc * denominator);
    }

    // Reduces the simplex to the feature closest to x; v points from it to x. True when x is
    // inside the tetrahedron (all four kept).
    bool Reduce(const Vec3d& x, Vec3d& v) {
        Vec3d closest;
        uint32_t mask = 0;
        switch (count) {
        case 1:
            closest = s[0], mask = 1;
            break;
        case 2: {
            const Vec3d e = s[1] - s[0];
            const double t = Dot(x - s[0], e) / e.LengthSquared();
            if (t <= 0.0)
                closest = s[0], mask = 1;
            else if (t >= 1.0)
                closest = s[1], mask = 2;
            else
                closest = s[0] + e * t, mask = 3;
            break;
        }
        case 3:
            closest = ClosestOnTriangle(x, s[0], s[1], s[2], mask);
            break;
        default: {
            // The faces x lies outside of; none: x is inside.
            static const int32_t faces[4][4] = {{0, 1, 2, 3}, {0, 1, 3, 2}, {0, 2, 3, 1}, {1, 2, 3, 0}};
            double best = -1.0;
            for (const auto& f : faces) {
                const Vec3d n = Cross(s[f[1]] - s[f[0]], s[f[2]] - s[f[0]]);
                const double side = Dot(n, x - s[f[0]]);
                const double other = Dot(n, s[f[3]] - s[f[0]]);
                if (side * other >= 0.0) continue;
                uint32_t faceMask = 0;
                const Vec3d p = ClosestOnTriangle(x, s[f[0]], s[f[1]], s[f[2]], faceMask);
                const double d = (x - p).LengthSquared();
                if (best < 0.0 || d < best) {
                    best = d, closest = p, mask = 0;
                    for (int32_t k = 0; k < 3; ++k)
                        if (faceMask & (1u << k)) mask |= 1u << f[k];
                }
            }
            if (best < 0.0) return true;
            break;
        }
        }
        int32_t kept = 0;
        for (int32_t i = 0; i < count; ++i)
            if (mask & (1u << i)) s[kept++] = s[i];
        count = kept;
        v = x - closest;
        return false;
    }
};

} // namespace

bool ConvexRayIntersection::Intersect(RayHit& out, const Shape& shape, const Vec3& start, const Vec3& end) const {
    const ConvexShape& convex = static_cast<const ConvexShape&>(shape);
    const Matrix34 frame = shape.WorldFrame(shape.GetBody()->GetTransform());
    const Vec3d s(start);
    const Vec3d r = Vec3d(end) - s;
    cRaySimplex simplex;
    Vec3d x = s;
    Vec3d v = s - Vec3d(frame.translation);
    Vec3d normal;
    double lambda = 0.0, previous = -1.0;
    for (int32_t round = 0; round < kMaxRounds; ++round) {
        if (simplex.count == 4 || v.LengthSquared() <= 1e-9 || lambda <= previous + 0.000001) {
            out.point = ToFloat(x);
            out.normal = ToFloat(normal);
            return true;
        }
        v.Normalize();
        Vec3d p;
        convex.GetSupportDouble(p, v, frame);
        const double ahead = Dot(v, x - p);
        if (ahead > 0.0) {
            const double vr = Dot(v, r);
            if (vr > -0.00001) return false;
            previous = lambda;
            lambda -= ahead / vr;
            if (lambda > 1.0) return false;
            x = s + r * lambda;
            normal = v;
        }
        simplex.Add(p);
        if (simplex.Reduce(x, v)) v = {};
    }
    return false;
}

} // namespace Dyn
