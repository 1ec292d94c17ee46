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
                *frictionRow.target = -FillRow(frictionRow, d == 0 ? f0 : f1, rA, rB, a, b);
                *frictionRow.impulse = 0.0f;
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
            ApplyImpulse(row, *row.impulse, false);
            ApplyImpulse(row, Self().BiasImpulse(m, j, r), true);
        }
    }
}

template <class Layout> float SolverWorkspace<Layout>::JacobianTimesDeltas(const RowRef& row, bool bias) const {
    const VelocityDelta& a = deltas[static_cast<uint32_t>(*row.slotA)];
    const VelocityDelta& b = deltas[static_cast<uint32_t>(*row.slotB)];
    const float* J = row.jacobian;
    const int32_t s = row.stride;
    return Dot(Component(J, s, 0), bias ? a.biasLinear : a.linear) +
           Dot(Component(J, s, 3), bias ? a.biasAngular : a.angular) +
           Dot(Component(J, s, 6), bias ? b.biasLinear : b.linear) +
           Dot(Component(J, s, 9), bias ? b.biasAngular : b.angular);
}

template <class Layout> void SolverWorkspace<Layout>::ApplyImpulse(const RowRef& row, float impulse, bool bias) {
    VelocityDelta& a = deltas[static_cast<uint32_t>(*row.slotA)];
    VelocityDelta& b = deltas[static_cast<uint32_t>(*row.slotB)];
    const float* W = row.weighted;
    const int32_t s = row.stride;
    (bias ? a.biasLinear : a.linear) += Component(W, s, 0) * impulse;
    (bias ? a.biasAngular : a.angular) += Component(W, s, 3) * impulse;
    (bias ? b.biasLinear : b.linear) += Component(W, s, 6) * impulse;
    (bias ? b.biasAngular : b.angular) += Component(W, s, 9) * impulse;
}

template <class Layout> void SolverWorkspace<Layout>::Iterate(int32_t count) {
    const Group& g = *group;
    for (int32_t iteration = 0; iteration < count; ++iteration) {
        int32_t r = 0;
        for (uint32_t mi = 0; mi < g.manifolds.Count(); ++mi) {
            const int32_t m = static_cast<int32_t>(mi);
            for (int32_t j = 0; j < g.manifolds[mi]->count; ++j, ++r) {
                const RowRef row = Self().NormalRow(m, j, r);
                float x = Max(0.0f, *row.impulse + *row.mass * (*row.target - JacobianTimesDeltas(row, false)));
                ApplyImpulse(row, x - *row.impulse, false);
                *row.impulse = x;
                float& biasImpulse = Self().BiasImpulse(m, j, r);
                x = Max(0.0f, biasImpulse + *row.mass * (Self().BiasTarget(m, j, r) - JacobianTimesDeltas(row, true)));
                ApplyImpulse(row, x - biasImpulse, true);
                biasImpulse = x;
            }
        }
        r = 0;
        for (uint32_t mi = 0; mi < g.manifolds.Count(); ++mi) {
            const int32_t m = static_cast<int32_t>(mi);
            for (int32_t j = 0; j < g.manifolds[mi]->count; ++j, ++r) {
                const float bound = Self().FrictionCoefficient(m, j, r) * *Self().NormalRow(m, j, r).impulse;
                for (int32_t d = 0; d < 2; ++d) {
                    const RowRef row = Self().FrictionRow(m, j, r, d);
                    const float x = Clamp(*row.impulse + *row.mass * (*row.target - JacobianTimesDeltas(row, false)),
                                          -bound, bound);
                    ApplyImpulse(row, x - *row.impulse, false);
                    *row.impulse = x;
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
        buffer.Release();
        buffer.Resize(rows * kRowBytes);
        rowCapacity = rows;
    }
    uint8_t* p = buffer.Data();
    const uint32_t capacity = rowCapacity;
    jacobian = reinterpret_cast<float*>(p);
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
    if (bytes > buffer.Count()) {
        buffer.Release();
        buffer.Resize(bytes);
    }
    float* p = reinterpret_cast<float*>(buffer.Data());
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
