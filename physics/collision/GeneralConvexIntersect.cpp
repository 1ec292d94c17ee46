#include "physics/collision/ShapeIntersect.h"
#include "physics/collision/Simplex.h"
#include "physics/collision/Vec3dToFloat.h"

#include <array>

namespace Dyn {

const GeneralConvexIntersect GeneralConvexIntersect::instance;

namespace {

constexpr double kLargestFloat = 3.4028234663852886e38;
constexpr int32_t kIterations = 10;

std::array<Vec3d, 26> MakeSampleDirections() {
    const double raw[26][3] = {{0, 1, 0},   {0, -1, 0},  {0, 1, 1},    {0, 0, 1},   {0, -1, 1}, {0, -1, -1}, {0, 0, -1},
                               {0, 1, -1},  {1, 0, 0},   {1, 1, 0},    {1, 1, 1},   {1, 0, 1},  {1, -1, 1},  {1, -1, 0},
                               {1, -1, -1}, {1, 0, -1},  {1, 1, -1},   {-1, 0, 0},  {-1, 1, 0}, {-1, 1, 1},  {-1, 0, 1},
                               {-1, -1, 1}, {-1, -1, 0}, {-1, -1, -1}, {-1, 0, -1}, {-1, 1, -1}};
    std::array<Vec3d, 26> directions;
    for (int32_t i = 0; i < 26; ++i) {
        directions[static_cast<size_t>(i)] = {raw[i][0], raw[i][1], raw[i][2]};
        directions[static_cast<size_t>(i)].Normalize();
    }
    return directions;
}

const std::array<Vec3d, 26> kSampleDirections = MakeSampleDirections();

// One call's working state: the two shapes in their (possibly moved) world frames.
struct cConvexPair {
    const ConvexShape* a;
    const ConvexShape* b;
    Matrix34 frameA;
    Matrix34 frameB;
    Vec3d centreA;
    Vec3d centreB;
    PairSimplex simplex;

    Vec3d SupportA(const Vec3d& d) const {
        Vec3d s;
        a->GetSupportDouble(s, d, frameA);
        return s;
    }
    Vec3d SupportB(const Vec3d& d) const {
        Vec3d s;
        b->GetSupportDouble(s, d, frameB);
        return s;
    }

    // 0: apart by more than the margin; 1: closest points in simplex.a and simplex.b; 2:
    // overlapping or touching.
    int32_t Distance(double margin) {
        PairSimplex& s = simplex;
        s.count = 0;
        s.v = centreB - centreA;
        s.v.SafeNormalize();
        if (s.v.LengthSquared() == 0.0) s.v = {0.0, 1.0, 0.0};
        double mu = -999999.875;
        for (int32_t iteration = 0;;) {
            const Vec3d sA = SupportA(s.v);
            const Vec3d sB = SupportB(-s.v);
            const Vec3d w = sA - sB;
            const double delta = Dot(w, s.v);
            if (delta < -margin) return 0;
            if (delta < mu + 0.0001 || s.ContainsPoint(w)) {
                if (delta > -0.0001) return 2;
                return Closest();
            }
            s.Add(w, sA, sB);
            if (s.ReduceAndTestInside()) return 2;
            if (s.v.LengthSquared() < 1e-6) {
                if (delta > -0.000001) return 2;
                return Closest();
            }
            s.v.Normalize();
            mu = Max(mu, Dot(s.v, s.W[0]));
            if (++iteration == kIterations) return Closest();
        }
    }

    int32_t Closest() {
        simplex.ComputeWitnessPoints();
        return 1;
    }

    static double Max(double x, double y) { return x > y ? x : y; }
};

Vec3d ToDouble(const Vec3& v) {
    return Vec3d(v);
}

} // namespace

bool GeneralConvexIntersect::Intersect(ContactResult& out, const Shape& shapeA, const Matrix34& transformA,
                                       const Shape& shapeB, const Matrix34& transformB) const {
    cConvexPair pair;
    pair.a = static_cast<const ConvexShape*>(&shapeA);
    pair.b = static_cast<const ConvexShape*>(&shapeB);
    pair.frameA = shapeA.WorldFrame(transformA);
    pair.frameB = shapeB.WorldFrame(transformB);
    const Vec3 offsetA{0.01f, 0.0f, 0.0f};
    pair.frameA.translation += offsetA;
    // The shapes' boxes are kept in their bodies' frames.
    const Vec3 trueCentreB = transformB.TransformPoint(shapeB.GetLocalBounds().Center());
    pair.centreA = ToDouble(transformA.TransformPoint(shapeA.GetLocalBounds().Center()) + offsetA);
    pair.centreB = ToDouble(trueCentreB);

    const int32_t found = pair.Distance(static_cast<double>(0.02f));
    if (found == 0) return false;
    Vec3d pA = pair.simplex.a;
    Vec3d pB = pair.simplex.b;
    Vec3d n = pB - pA;
    if (found == 2 || n.LengthSquared() <= 1e-8) {
        // Overlapping: the sample direction along which the shapes overlap least.
        const Vec3d between = pair.centreB - pair.centreA;
        double least = kLargestFloat;
        bool any = false;
        for (const Vec3d& s : kSampleDirections) {
            if (Dot(s, between) < 0.00001) continue;
            const Vec3d sA = pair.SupportA(s);
            const Vec3d sB = pair.SupportB(-s);
            const double overlap = Dot(sA - sB, s);
            if (!any || overlap < least) least = overlap, n = s, pA = sA, pB = sB, any = true;
        }
        // Coinciding centres leave no direction ahead: all of them are candidates then.
        if (!any) {
            for (const Vec3d& s : kSampleDirections) {
                const Vec3d sA = pair.SupportA(s);
                const Vec3d sB = pair.SupportB(-s);
                const double overlap = Dot(sA - sB, s);
                if (!any || overlap < least) least = overlap, n = s, pA = sA, pB = sB, any = true;
            }
        }
        // Two rounds: B is moved clear along n and the closest points are searched again.
        for (int32_t round = 0; round < 2; ++round) {
            const double depth = Dot(pA - pB, n);
            const Vec3d shift = n * ((depth > 0.0 ? depth : 0.0) + 0.25);
            pair.frameB = shapeB.WorldFrame(transformB);
            pair.frameB.translation += ToFloat(shift);
            pair.centreB = ToDouble(trueCentreB) + shift;
            if (pair.Distance(kLargestFloat) == 1)
                pA = pair.simplex.a, pB = pair.simplex.b;
            else
                pB = pB + shift;
            const Vec3d next = pB - pA;
            pB = pB - shift;
            if (next.LengthSquared() > 0.0) n = next;
            n.Normalize();
        }
    }
    n.Normalize();
    pA = pB + n * Dot(pA - pB, n);
    out.count = 0;
    out.Add(ToFloat(pA), transformA, ToFloat(pB), transformB, ToFloat(n));
    return true;
}

} // namespace Dyn
