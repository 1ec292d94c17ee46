#include "physics/dynamics/LCPSolver.h"

#include "physics/PhysicsScene.h"
#include "physics/collision/Manifold.h"
#include "physics/dynamics/Body.h"
#include "physics/dynamics/Group.h"

namespace Dyn {

namespace {

// A bounce slower than this is not kept: resting contacts stay at rest.
constexpr float kBounceThreshold = 0.05f;
constexpr float kSlidingSquared = 0.000001f;

struct BodyState {
    Vec3 position;
    Vec3 linear;
    Vec3 angular;
    float inverseMass;
    const Matrix33* inverseInertia;
};

BodyState StateOf(const Body* body) {
    static const Matrix33 zero = Matrix33::Zero();
    const BodyMotion* m = body->GetMotion();
    // A static body does not move, whatever was written into the record it shares.
    if (body->IsStatic()) return {body->GetPosition(), {}, {}, 0.0f, &zero};
    return {body->GetPosition(), m->linearVelocity, m->angularVelocity, m->inverseMass, &m->worldInverseInertia};
}

void SetComponent(float* values, int32_t stride, int32_t index, const Vec3& v) {
    values[(index + 0) * stride] = v.x;
    values[(index + 1) * stride] = v.y;
    values[(index + 2) * stride] = v.z;
}

Vec3 Component(const float* values, int32_t stride, int32_t index) {
    return {values[index * stride], values[(index + 1) * stride], values[(index + 2) * stride]};
}

// Fills the Jacobian (-d, -(rA x d), d, rB x d) and its weighted form; returns J . v.
float FillRow(const RowRef& row, const Vec3& d, const Vec3& rA, const Vec3& rB, const BodyState& a,
              const BodyState& b) {
    const Vec3 angularA = -Cross(rA, d);
    const Vec3 angularB = Cross(rB, d);
    SetComponent(row.jacobian, row.stride, 0, -d);
    SetComponent(row.jacobian, row.stride, 3, angularA);
    SetComponent(row.jacobian, row.stride, 6, d);
    SetComponent(row.jacobian, row.stride, 9, angularB);
    const Vec3 wLinearA = -d * a.inverseMass;
    const Vec3 wAngularA = a.inverseInertia->TransformTransposed(angularA);
    const Vec3 wLinearB = d * b.inverseMass;
    const Vec3 wAngularB = b.inverseInertia->TransformTransposed(angularB);
    SetComponent(row.weighted, row.stride, 0, wLinearA);
    SetComponent(row.weighted, row.stride, 3, wAngularA);
    SetComponent(row.weighted, row.stride, 6, wLinearB);
    SetComponent(row.weighted, row.stride, 9, wAngularB);
    const float denominator =
        Dot(-d, wLinearA) + Dot(angularA, wAngularA) + Dot(d, wLinearB) + Dot(angularB, wAngularB);
    // An immovable body against a static one has nothing to push: the row does nothing.
    *row.mass = denominator != 0.0f ? 1.0f / denominator : 0.0f;
    return Dot(-d, a.linear) + Dot(angularA, a.angular) + Dot(d, b.linear) + Dot(angularB, b.angular);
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
    Prepare(g, settings);
    Iterate(settings.iterations);
    ApplyVelocityDeltas();
    StoreImpulses();
}

template <class Layout> void SolverWorkspace<Layout>::Prepare(Group& g, const SolverSettings& settings) {
    group = &g;
    slotCount = 1;
    bodies.Clear();
    bodies.PushBack(nullptr);
    Self().AllocateRows(static_cast<int32_t>(g.manifolds.Count()));
    pointCounts.Resize(g.manifolds.Count());
    for (uint32_t mi = 0; mi < g.manifolds.Count(); ++mi)
        pointCounts[mi] = g.manifolds[mi]->count;
    int32_t r = 0;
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
            const float velocity = FillRow(normal, n, rA, rB, a, b);
            float bounce = manifold.restitution * Dot(n, vr) + kBounceThreshold;
            if (bounce >= 0.0f) bounce = 0.0f;
            *normal.target = -bounce - velocity;
            Self().BiasTarget(m, j, r) =
                settings.correctionFactor * Clamp(point.depth, 0.0f, settings.largestCorrectedDepth) / settings.step;
            *normal.impulse = settings.warmStartFactor * point.impulse;
            Self().BiasImpulse(m, j, r) = point.biasImpulse;
            Self().FrictionCoefficient(m, j, r) = manifold.friction;

            // A fixed direction across the normal: the largest component swapped with the next
            // one and negated, the third zeroed.
            int32_t k = 0;
            if (Abs(n.y) > Abs(n.x)) k = 1;
            if (Abs(n.z) > Abs(n[k])) k = 2;
            const int32_t next = NextAxis(k);
            Vec3 t = n;
            t[k] = n[next];
            t[next] = n[k];
            t[k] = -t[k];
            t[NextAxis(next)] = 0.0f;
            t.Normalize();
            const Vec3 u = Cross(t, n);
            const Vec3 sliding = t * Dot(t, vr) + u * Dot(u, vr);
            const float slidingSquared = sliding.LengthSquared();
            // Two rows across the normal: along the sliding direction (the fixed direction when
            // the contact barely slides) and across it. A single row would leave slow sliding
            // across it unresisted, and resting stacks would creep apart.
            const Vec3 f0 = slidingSquared > kSlidingSquared ? sliding / Sqrt(slidingSquared) : t;
            const Vec3 f1 = Cross(n, f0);
            for (int32_t d = 0; d < 2; ++d) {
                const RowRef frictionRow = Self().FrictionRow(m, j, r, d);
                *frictionRow.slotA = slotA;
                *frictionRow.slotB = slotB;
                const Vec3& direction = d == 0 ? f0 : f1;
                *frictionRow.target = -FillRow(frictionRow, direction, rA, rB, a, b);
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
}

template <class Layout>
template <bool bias>
inline void SolverWorkspace<Layout>::ApplyImpulse(const RowRef& row, float impulse) {
    VelocityDelta& a = deltas[static_cast<uint32_t>(*row.slotA)];
    VelocityDelta& b = deltas[static_cast<uint32_t>(*row.slotB)];
    const float* W = row.weighted;
    const int32_t s = row.stride;
    (bias ? a.biasLinear : a.linear) += Component(W, s, 0) * impulse;
    (bias ? a.biasAngular : a.angular) += Component(W, s, 3) * impulse;
    (bias ? b.biasLinear : b.linear) += Component(W, s, 6) * impulse;
    (bias ? b.biasAngular : b.angular) += Component(W, s, 9) * impulse;
}

template <class Layout>
template <bool bias>
inline void SolverWorkspace<Layout>::SolveRow(const RowRef& row, float& accumulated, float target, float low,
                                              float high) {
    // The two bodies' changes are worked on in locals: the row's own values cannot alias them then.
    VelocityDelta& a = deltas[static_cast<uint32_t>(*row.slotA)];
    VelocityDelta& b = deltas[static_cast<uint32_t>(*row.slotB)];
    Vec3 linearA = bias ? a.biasLinear : a.linear;
    Vec3 angularA = bias ? a.biasAngular : a.angular;
    Vec3 linearB = bias ? b.biasLinear : b.linear;
    Vec3 angularB = bias ? b.biasAngular : b.angular;
    const float* J = row.jacobian;
    const int32_t s = row.stride;
    const float velocity = Dot(Component(J, s, 0), linearA) + Dot(Component(J, s, 3), angularA) +
                           Dot(Component(J, s, 6), linearB) + Dot(Component(J, s, 9), angularB);
    const float old = accumulated;
    const float x = Clamp(old + *row.mass * (target - velocity), low, high);
    accumulated = x;
    const float delta = x - old;
    const float* W = row.weighted;
    linearA += Component(W, s, 0) * delta;
    angularA += Component(W, s, 3) * delta;
    linearB += Component(W, s, 6) * delta;
    angularB += Component(W, s, 9) * delta;
    (bias ? a.biasLinear : a.linear) = linearA;
    (bias ? a.biasAngular : a.angular) = angularA;
    (bias ? b.biasLinear : b.linear) = linearB;
    (bias ? b.biasAngular : b.angular) = angularB;
}

template <class Layout> void SolverWorkspace<Layout>::Iterate(int32_t count) {
    const Group& g = *group;
    const uint32_t manifoldCount = g.manifolds.Count();
    for (int32_t iteration = 0; iteration < count; ++iteration) {
        int32_t r = 0;
        for (uint32_t mi = 0; mi < manifoldCount; ++mi) {
            const int32_t m = static_cast<int32_t>(mi);
            const int32_t points = pointCounts[mi];
            for (int32_t j = 0; j < points; ++j, ++r) {
                const RowRef row = Self().NormalRow(m, j, r);
                SolveRow<false>(row, *row.impulse, *row.target, 0.0f, kMaxFloat);
                SolveRow<true>(row, Self().BiasImpulse(m, j, r), Self().BiasTarget(m, j, r), 0.0f, kMaxFloat);
            }
        }
        r = 0;
        for (uint32_t mi = 0; mi < manifoldCount; ++mi) {
            const int32_t m = static_cast<int32_t>(mi);
            const int32_t points = pointCounts[mi];
            for (int32_t j = 0; j < points; ++j, ++r) {
                const float bound = Self().FrictionCoefficient(m, j, r) * *Self().NormalRow(m, j, r).impulse;
                for (int32_t d = 0; d < 2; ++d) {
                    const RowRef row = Self().FrictionRow(m, j, r, d);
                    SolveRow<false>(row, *row.impulse, *row.target, -bound, bound);
                }
            }
        }
    }
}

template <class Layout> void SolverWorkspace<Layout>::ApplyVelocityDeltas() {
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
                friction += Component(row.jacobian, row.stride, 6) * *row.impulse;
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
    weighted = jacobian + 12 * capacity;
    float* scalars = weighted + 12 * capacity;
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
