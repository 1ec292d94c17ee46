#include "physics/dynamics/LCPSolver.h"

#include "physics/PhysicsScene.h"
#include "physics/collision/Manifold.h"
#include "physics/dynamics/Body.h"
#include "physics/dynamics/Group.h"
#include "platform/cpu/DenormalsFlushed.h"

#include <algorithm>
#include <xmmintrin.h>

namespace Dyn {

namespace {

// Fills the Jacobian (-d, -(rA x d), d, rB x d) and its weighted form; returns J . v.
template <class Layout>
float FillRow(const RowRef& row, const Vec3& d, const Vec3& rA, const Vec3& rB, const BodyState& a,
              const BodyState& b) {
    const RowTerms t = ContactRowTerms(d, rA, rB, a, b);
    Layout::Set(row.jacobian, 0, -d);
    Layout::Set(row.jacobian, 1, t.angularA);
    Layout::Set(row.jacobian, 2, d);
    Layout::Set(row.jacobian, 3, t.angularB);
    Layout::Set(row.weighted, 0, t.wLinearA);
    Layout::Set(row.weighted, 1, t.wAngularA);
    Layout::Set(row.weighted, 2, t.wLinearB);
    Layout::Set(row.weighted, 3, t.wAngularB);
    *row.mass = t.mass;
    return t.velocity;
}

// A row's Jacobian and weighted Jacobian as four-float vectors.
struct RowLanes {
    __m128 j[4];
    __m128 w[4];
};

template <class Layout> RowLanes LoadRow(const RowRef& row) {
    RowLanes lanes;
    float scratch[4];
    for (int32_t k = 0; k < 4; ++k) {
        lanes.j[k] = _mm_loadu_ps(Layout::Lanes(row.jacobian, k, scratch));
        lanes.w[k] = _mm_loadu_ps(Layout::Lanes(row.weighted, k, scratch));
    }
    return lanes;
}

// What the sweeps read for a static body's velocity changes. The changes they write for it go to
// slot 0, which nothing reads: a static body is no link between the rows that touch it, so the
// rows of different bodies on the ground are not chained through its record. Slot 0 stayed zero
// all the same (its weighted Jacobian is zero), so the sums are the same to the bit.
alignas(16) constexpr float kStaticDeltas[sizeof(VelocityDelta) / sizeof(float)] = {};

// The velocity changes of a row's two bodies (linear and angular of A, of B), held while one or
// more rows work on them. The fourth lanes are never summed, so what they hold does not matter.
struct PairLanes {
    __m128 linearA, angularA, linearB, angularB;
};

inline PairLanes LoadPair(const float* a, const float* b) {
    return {_mm_loadu_ps(a), _mm_loadu_ps(a + 4), _mm_loadu_ps(b), _mm_loadu_ps(b + 4)};
}

inline void StorePair(const PairLanes& v, float* a, float* b) {
    // A first, then B: with one slot on both sides B's values stand, as they always have.
    _mm_storeu_ps(a, v.linearA);
    _mm_storeu_ps(a + 4, v.angularA);
    _mm_storeu_ps(b, v.linearB);
    _mm_storeu_ps(b + 4, v.angularB);
}

// One row against the held velocity changes: J . v, the clamped impulse step, and the changes
// moved by the weighted Jacobian. The clamp takes the same branches as Clamp's comparisons,
// without a jump to mispredict: low > x ? low : x is maxss(low, x) and x > high ? high : x is
// minss(high, x), equal values and NaN included. A row with no upper bound (high is kMaxFloat)
// skips the second: only an infinite step would have met it.
template <bool bounded>
inline void SolveLanes(const RowLanes& row, PairLanes& v, float mass, float& accumulated, float target, float low,
                       float high) {
    const __m128 products = _mm_add_ps(_mm_add_ps(_mm_mul_ps(row.j[0], v.linearA), _mm_mul_ps(row.j[1], v.angularA)),
                                       _mm_add_ps(_mm_mul_ps(row.j[2], v.linearB), _mm_mul_ps(row.j[3], v.angularB)));
    // (x + y) + z of the products, in the lowest lane.
    const __m128 velocity =
        _mm_add_ss(_mm_add_ss(products, _mm_shuffle_ps(products, products, 0x55)), _mm_movehl_ps(products, products));
    const __m128 old = _mm_set_ss(accumulated);
    __m128 x = _mm_add_ss(old, _mm_mul_ss(_mm_set_ss(mass), _mm_sub_ss(_mm_set_ss(target), velocity)));
    x = _mm_max_ss(_mm_set_ss(low), x);
    if (bounded) x = _mm_min_ss(_mm_set_ss(high), x);
    accumulated = _mm_cvtss_f32(x);
    const __m128 step = _mm_sub_ss(x, old);
    const __m128 delta = _mm_shuffle_ps(step, step, 0);
    v.linearA = _mm_add_ps(v.linearA, _mm_mul_ps(row.w[0], delta));
    v.angularA = _mm_add_ps(v.angularA, _mm_mul_ps(row.w[1], delta));
    v.linearB = _mm_add_ps(v.linearB, _mm_mul_ps(row.w[2], delta));
    v.angularB = _mm_add_ps(v.angularB, _mm_mul_ps(row.w[3], delta));
}

} // namespace

template <class Layout> int32_t SolverWorkspace<Layout>::Register(Body* body) {
    if (body->IsStatic()) {
        body->solverSlot = 0;
        bodies[0] = body;
        return 0;
    }
    if (body->solverStamp != scene->GetSimulateCount()) {
        body->solverStamp = scene->GetSimulateCount();
        body->solverSlot = slotCount++;
        bodies.PushBack(body);
    }
    return static_cast<int32_t>(body->solverSlot);
}

template <class Layout> void SolverWorkspace<Layout>::SolveGroup(Group& g, const SolverSettings& settings) {
    const platform::cDenormalsFlushed flushed;
    Prepare(g, settings);
    Iterate(settings.iterations);
    ApplyVelocityDeltas();
    StoreImpulses();
}

template <class Layout> void SolverWorkspace<Layout>::Prepare(Group& g, const SolverSettings& settings) {
    const platform::cDenormalsFlushed flushed;
    group = &g;
    slotCount = 1;
    bodies.Clear();
    bodies.PushBack(nullptr);
    Self().AllocateRows(static_cast<int32_t>(g.manifolds.Count()));
    pointCounts.Resize(g.manifolds.Count());
    firstRows.Resize(g.manifolds.Count());
    int32_t r = 0;
    for (uint32_t mi = 0; mi < g.manifolds.Count(); ++mi) {
        pointCounts[mi] = g.manifolds[mi]->count;
        firstRows[mi] = r;
        r += pointCounts[mi];
    }
    r = 0;
    for (uint32_t mi = 0; mi < g.manifolds.Count(); ++mi) {
        const Manifold& manifold = *g.manifolds[mi];
        if (manifold.count == 0) continue;
        const int32_t m = static_cast<int32_t>(mi);
        const int32_t slotA = Register(manifold.bodyA);
        const int32_t slotB = Register(manifold.bodyB);
        const BodyState a = StateOf(manifold.bodyA);
        const BodyState b = StateOf(manifold.bodyB);
        for (int32_t j = 0; j < manifold.count; ++j, ++r) {
            const ManifoldPoint& point = manifold.points[j];
            const Vec3 rA = manifold.bodyA->GetTransform().TransformPoint(point.pointA) - a.position;
            const Vec3 rB = manifold.bodyB->GetTransform().TransformPoint(point.pointB) - b.position;
            const Vec3& n = point.normal;
            const Vec3 vr = (b.linear + Cross(b.angular, rB)) - (a.linear + Cross(a.angular, rA));

            const RowRef normal = Self().NormalRow(m, j, r);
            *normal.slotA = slotA;
            *normal.slotB = slotB;
            const float velocity = FillRow<Layout>(normal, n, rA, rB, a, b);
            float bounce = manifold.restitution * Dot(n, vr) + kBounceThreshold;
            if (bounce >= 0.0f) bounce = 0.0f;
            *normal.target = -bounce - velocity;
            Self().BiasTarget(m, j, r) =
                settings.correctionFactor * Clamp(point.depth, 0.0f, settings.largestCorrectedDepth) / settings.step;
            *normal.impulse = settings.warmStartFactor * point.impulse;
            Self().BiasImpulse(m, j, r) = point.biasImpulse;
            Self().FrictionCoefficient(m, j, r) = manifold.friction;

            Vec3 f0;
            Vec3 f1;
            FrictionDirections(n, vr, f0, f1);
            for (int32_t d = 0; d < 2; ++d) {
                const RowRef frictionRow = Self().FrictionRow(m, j, r, d);
                *frictionRow.slotA = slotA;
                *frictionRow.slotB = slotB;
                const Vec3& direction = d == 0 ? f0 : f1;
                *frictionRow.target = -FillRow<Layout>(frictionRow, direction, rA, rB, a, b);
                *frictionRow.impulse = settings.warmStartFactor * Dot(point.frictionImpulse, direction);
            }
        }
    }
    deltas.Resize(static_cast<uint32_t>(slotCount));
    for (VelocityDelta& d : deltas)
        d = VelocityDelta();
    r = 0;
    for (uint32_t mi = 0; mi < g.manifolds.Count(); ++mi) {
        const int32_t m = static_cast<int32_t>(mi);
        for (int32_t j = 0; j < g.manifolds[mi]->count; ++j, ++r) {
            const RowRef row = Self().NormalRow(m, j, r);
            ApplyImpulse<false>(row, *row.impulse);
            ApplyImpulse<true>(row, Self().BiasImpulse(m, j, r));
            for (int32_t d = 0; d < 2; ++d) {
                const RowRef frictionRow = Self().FrictionRow(m, j, r, d);
                ApplyImpulse<false>(frictionRow, *frictionRow.impulse);
            }
        }
    }
    Schedule();
}

template <class Layout>
template <bool bias>
inline void SolverWorkspace<Layout>::ApplyImpulse(const RowRef& row, float impulse) {
    VelocityDelta& a = deltas[static_cast<uint32_t>(*row.slotA)];
    VelocityDelta& b = deltas[static_cast<uint32_t>(*row.slotB)];
    const float* W = row.weighted;
    (bias ? a.biasLinear : a.linear) += Layout::Get(W, 0) * impulse;
    (bias ? a.biasAngular : a.angular) += Layout::Get(W, 1) * impulse;
    (bias ? b.biasLinear : b.linear) += Layout::Get(W, 2) * impulse;
    (bias ? b.biasAngular : b.angular) += Layout::Get(W, 3) * impulse;
}

// The sweeps take the manifolds two at a time, in an order that keeps each body's rows in their
// own order: a manifold's level is one more than the highest level of the manifolds before it
// that share one of its moving bodies, and the manifolds go by level, then as they came. Two of a
// level share no moving body, so their points can be taken in turn, each seeing exactly the
// arithmetic of the plain order, while the processor runs their two chains of dependent rows side
// by side. A static body links nothing: the sweeps never read what its rows write.
template <class Layout> void SolverWorkspace<Layout>::Schedule() {
    const uint32_t manifoldCount = pointCounts.Count();
    slotLevels.Resize(static_cast<uint32_t>(slotCount));
    for (int32_t& level : slotLevels)
        level = 0;
    manifoldLevels.Resize(manifoldCount);
    int32_t highest = 0;
    for (uint32_t mi = 0; mi < manifoldCount; ++mi) {
        manifoldLevels[mi] = 0;
        if (pointCounts[mi] == 0) continue;
        const RowRef row = Self().NormalRow(static_cast<int32_t>(mi), 0, firstRows[mi]);
        const uint32_t slotA = static_cast<uint32_t>(*row.slotA), slotB = static_cast<uint32_t>(*row.slotB);
        const int32_t level = 1 + std::max(slotA != 0 ? slotLevels[slotA] : 0, slotB != 0 ? slotLevels[slotB] : 0);
        if (slotA != 0) slotLevels[slotA] = level;
        if (slotB != 0) slotLevels[slotB] = level;
        manifoldLevels[mi] = level;
        highest = std::max(highest, level);
    }
    // By level, then in the order they came: a counting sort.
    levelStarts.Resize(static_cast<uint32_t>(highest) + 2);
    for (int32_t& start : levelStarts)
        start = 0;
    for (uint32_t mi = 0; mi < manifoldCount; ++mi)
        if (manifoldLevels[mi] > 0) ++levelStarts[static_cast<uint32_t>(manifoldLevels[mi]) + 1];
    for (uint32_t level = 1; level < levelStarts.Count(); ++level)
        levelStarts[level] += levelStarts[level - 1];
    order.Resize(static_cast<uint32_t>(levelStarts[levelStarts.Count() - 1]));
    for (uint32_t mi = 0; mi < manifoldCount; ++mi)
        if (manifoldLevels[mi] > 0)
            order[static_cast<uint32_t>(levelStarts[static_cast<uint32_t>(manifoldLevels[mi])]++)] =
                static_cast<int32_t>(mi);
    // levelStarts[level] now ends the level.
    pairs.Clear();
    uint32_t start = 0;
    for (uint32_t level = 1; level <= static_cast<uint32_t>(highest); ++level) {
        const uint32_t end = static_cast<uint32_t>(levelStarts[level]);
        for (; start + 1 < end; start += 2)
            pairs.PushBack({order[start], order[start + 1]});
        if (start < end) pairs.PushBack({order[start++], -1});
    }
}

// A manifold a sweep is on: its next point and row, and its bodies' changes, held in registers
// over its points (all its rows work on the same two bodies, and no row of another manifold that
// touches them comes between). The normal phase holds the velocity changes, the friction phase
// those and the bias changes. A manifold joins two bodies, so A's and B's records are never the
// same but for two static bodies (slot 0, which nothing reads).
template <class Layout> struct SolverWorkspace<Layout>::SweepSide {
    int32_t m = 0;
    int32_t j = 0;
    int32_t end = 0;
    int32_t r = 0;
    float* a = nullptr;
    float* b = nullptr;
    PairLanes velocity;
    PairLanes bias;
};

template <class Layout> struct SolverWorkspace<Layout>::SweepCursor {
    uint32_t pair = 0;
    SweepSide x;
    SweepSide y;
};

template <class Layout> template <int phase> inline void SolverWorkspace<Layout>::Hold(SweepSide& side, int32_t m) {
    side.m = m;
    side.j = 0;
    side.end = pointCounts[static_cast<uint32_t>(m)];
    side.r = firstRows[static_cast<uint32_t>(m)];
    const RowRef row = Self().NormalRow(m, 0, side.r);
    side.a = &deltas[static_cast<uint32_t>(*row.slotA)].linear.x;
    side.b = &deltas[static_cast<uint32_t>(*row.slotB)].linear.x;
    const float* readA = *row.slotA != 0 ? side.a : kStaticDeltas;
    const float* readB = *row.slotB != 0 ? side.b : kStaticDeltas;
    side.velocity = LoadPair(readA, readB);
    // The bias changes follow the velocity changes: eight floats on.
    if (phase == 1) side.bias = LoadPair(readA + 8, readB + 8);
}

template <class Layout> template <int phase> inline void SolverWorkspace<Layout>::Unhold(SweepSide& side) {
    StorePair(side.velocity, side.a, side.b);
    if (phase == 1) StorePair(side.bias, side.a + 8, side.b + 8);
}

template <class Layout> template <int phase> inline void SolverWorkspace<Layout>::SolvePoint(SweepSide& side) {
    const int32_t m = side.m, j = side.j, r = side.r;
    const RowRef normal = Self().NormalRow(m, j, r);
    if (phase == 0) {
        SolveLanes<false>(LoadRow<Layout>(normal), side.velocity, *normal.mass, *normal.impulse, *normal.target, 0.0f,
                          kMaxFloat);
    } else {
        // The bias rows read and move only the bias changes, so they may come in any phase as long
        // as they keep their own order. Here they are a chain of their own beside the friction
        // rows, which wait on each other, where the normal phase would only wait longer.
        SolveLanes<false>(LoadRow<Layout>(normal), side.bias, *normal.mass, Self().BiasImpulse(m, j, r),
                          Self().BiasTarget(m, j, r), 0.0f, kMaxFloat);
        const float bound = Self().FrictionCoefficient(m, j, r) * *normal.impulse;
        for (int32_t d = 0; d < 2; ++d) {
            const RowRef row = Self().FrictionRow(m, j, r, d);
            SolveLanes<true>(LoadRow<Layout>(row), side.velocity, *row.mass, *row.impulse, *row.target, -bound, bound);
        }
    }
    ++side.j;
    ++side.r;
}

template <class Layout> template <int phase> inline bool SolverWorkspace<Layout>::Begin(SweepCursor& c) {
    if (c.pair >= pairs.Count()) return false;
    const ManifoldPair& pair = pairs[c.pair];
    Hold<phase>(c.x, pair.x);
    if (pair.y >= 0) {
        Hold<phase>(c.y, pair.y);
    } else {
        c.y.j = c.y.end = 0;
    }
    return true;
}

template <class Layout> template <int phase> inline bool SolverWorkspace<Layout>::Step(SweepCursor& c) {
    if (c.x.j < c.x.end) SolvePoint<phase>(c.x);
    if (c.y.j < c.y.end) SolvePoint<phase>(c.y);
    if (c.x.j < c.x.end || c.y.j < c.y.end) return true;
    Unhold<phase>(c.x);
    if (pairs[c.pair].y >= 0) Unhold<phase>(c.y);
    ++c.pair;
    return Begin<phase>(c);
}

template <class Layout> template <int phase> inline void SolverWorkspace<Layout>::Sweep() {
    SweepCursor c{};
    for (bool more = Begin<phase>(c); more; more = Step<phase>(c)) {
    }
}

template <class Layout> void SolverWorkspace<Layout>::Iterate(int32_t count) {
    const platform::cDenormalsFlushed flushed;
    for (int32_t iteration = 0; iteration < count; ++iteration) {
        Sweep<0>();
        Sweep<1>();
    }
}

template <class Layout> template <int phase> inline void SolverWorkspace<Layout>::SweepTogether(Layout& a, Layout& b) {
    SweepCursor ca{}, cb{};
    bool moreA = a.template Begin<phase>(ca), moreB = b.template Begin<phase>(cb);
    while (moreA || moreB) {
        if (moreA) moreA = a.template Step<phase>(ca);
        if (moreB) moreB = b.template Step<phase>(cb);
    }
}

template <class Layout> void SolverWorkspace<Layout>::IterateTogether(Layout& a, Layout& b, int32_t count) {
    const platform::cDenormalsFlushed flushed;
    for (int32_t iteration = 0; iteration < count; ++iteration) {
        SweepTogether<0>(a, b);
        SweepTogether<1>(a, b);
    }
}

template <class Layout> void SolverWorkspace<Layout>::ApplyVelocityDeltas() {
    const platform::cDenormalsFlushed flushed;
    for (int32_t slot = 1; slot < slotCount; ++slot) {
        Body* body = bodies[static_cast<uint32_t>(slot)];
        BodyMotion& m = *body->GetMotion();
        const VelocityDelta& d = deltas[static_cast<uint32_t>(slot)];
        m.linearVelocity += d.linear;
        m.angularVelocity += d.angular;
        m.linearCorrection += d.biasLinear;
        m.angularCorrection += d.biasAngular;
        body->solverStamp = -1;
    }
}

template <class Layout> void SolverWorkspace<Layout>::StoreImpulses() {
    const platform::cDenormalsFlushed flushed;
    int32_t r = 0;
    for (uint32_t mi = 0; mi < group->manifolds.Count(); ++mi) {
        Manifold& manifold = *group->manifolds[mi];
        const int32_t m = static_cast<int32_t>(mi);
        for (int32_t j = 0; j < manifold.count; ++j, ++r) {
            manifold.points[j].impulse = *Self().NormalRow(m, j, r).impulse;
            manifold.points[j].biasImpulse = Self().BiasImpulse(m, j, r);
            // The friction rows' directions are the linear part of their Jacobians on body B.
            Vec3 friction;
            for (int32_t d = 0; d < 2; ++d) {
                const RowRef row = Self().FrictionRow(m, j, r, d);
                friction += Layout::Get(row.jacobian, 2) * *row.impulse;
            }
            manifold.points[j].frictionImpulse = friction;
        }
    }
}

template <class Layout> void SolverWorkspace<Layout>::Release() {
    deltas.Release();
    bodies.Release();
}

void LCPSolver::AllocateRows(int32_t manifoldCount) {
    const uint32_t rows = static_cast<uint32_t>(kRowsPerManifold * manifoldCount);
    frictionStart = Manifold::kMaxPoints * manifoldCount;
    if (rows > rowCapacity) {
        buffer.reset(new float[rows * kRowBytes / sizeof(float)]);
        rowCapacity = rows;
    }
    float* p = buffer.get();
    const uint32_t capacity = rowCapacity;
    jacobian = p;
    weighted = jacobian + 16 * capacity;
    float* scalars = weighted + 16 * capacity;
    target = scalars;
    biasTarget = target + capacity;
    impulse = biasTarget + capacity;
    biasImpulse = impulse + capacity;
    friction = biasImpulse + capacity;
    mass = friction + capacity;
    slots = reinterpret_cast<int32_t*>(mass + capacity);
}

void LCPSolver2::AllocateRows(int32_t manifoldCount) {
    const uint32_t m = (static_cast<uint32_t>(manifoldCount) + 3u) & ~3u;
    const uint32_t bytes = kManifoldBytes * m;
    if (bytes > bufferBytes) {
        buffer.reset(new float[bytes / sizeof(float)]);
        bufferBytes = bytes;
    }
    float* p = buffer.get();
    for (float*& block : blocks) {
        block = p;
        p += 48 * m;
    }
    for (float*& vector : lanes4) {
        vector = p;
        p += 4 * m;
    }
    for (float*& single : singles) {
        single = p;
        p += m;
    }
    impulse = p;
    biasImpulse = impulse + 4 * m;
    frictionImpulse[0] = biasImpulse + 4 * m;
    frictionImpulse[1] = frictionImpulse[0] + 4 * m;
}

template class SolverWorkspace<LCPSolver>;
template class SolverWorkspace<LCPSolver2>;

} // namespace Dyn
