#include "physics/dynamics/ColouredGroupSolver.h"

#include "physics/PhysicsScene.h"
#include "physics/collision/Manifold.h"
#include "physics/dynamics/Body.h"
#include "physics/dynamics/Group.h"

namespace Dyn {

namespace {

__m128 Lanes(const Vec3& v) {
    return _mm_setr_ps(v.x, v.y, v.z, 0.0f);
}

Vec3 Xyz(__m128 v) {
    alignas(16) float f[4];
    _mm_store_ps(f, v);
    return {f[0], f[1], f[2]};
}

int32_t CeilDiv(int32_t a, int32_t b) {
    return (a + b - 1) / b;
}

// Room for at least n elements, whose old values are not kept: every one is written before it is
// read. A settling pile gains contacts nearly every step, and growing to the exact count each time
// copied megabytes of rows into freshly mapped pages (about a millisecond a step for a thousand
// rocks); a quarter more than asked makes the growth rare.
template <class T> void MakeRoom(Array<T>& array, uint32_t n) {
    if (array.Count() >= n) return;
    array.Clear();
    array.Resize(n + n / 4);
}

} // namespace

int32_t ColouredGroupSolver::Register(Body* body) {
    if (body->IsStatic()) return 0;
    if (body->solverStamp != scene->GetSimulateCount()) {
        body->solverStamp = scene->GetSimulateCount();
        body->solverSlot = slotCount++;
        bodies.PushBack(body);
        usedColours.PushBack(0);
    }
    return body->solverSlot;
}

void ColouredGroupSolver::Begin(Group& group, const SolverSettings& solverSettings, int32_t threads) {
    settings = solverSettings;
    threadCount = threads > 1 ? threads : 1;
    iterations = settings.iterations;
    slotCount = 1;
    bodies.Clear();
    bodies.PushBack(nullptr);
    usedColours.Clear();
    usedColours.PushBack(0);
    const uint32_t manifoldCount = group.manifolds.Count();
    manifoldColours.Clear();
    uint32_t sizes[kColours + 1] = {};
    colourCount = 0;
    // First pass, in group order: slots and the lowest colour that neither moving body has yet.
    for (Manifold* m : group.manifolds) {
        if (m->count == 0) {
            manifoldColours.PushBack(-1);
            continue;
        }
        const int32_t slotA = Register(m->bodyA);
        const int32_t slotB = Register(m->bodyB);
        const uint64_t used = usedColours[static_cast<uint32_t>(slotA)] | usedColours[static_cast<uint32_t>(slotB)];
        const int32_t c = ~used == 0 ? kColours : __builtin_ctzll(~used);
        // Slot 0 stands for every static body, which any number of manifolds of a colour share:
        // its mask stays empty.
        if (c < kColours) {
            if (slotA != 0) usedColours[static_cast<uint32_t>(slotA)] |= uint64_t{1} << c;
            if (slotB != 0) usedColours[static_cast<uint32_t>(slotB)] |= uint64_t{1} << c;
        }
        manifoldColours.PushBack(c);
        ++sizes[c];
        if (c + 1 > colourCount) colourCount = c + 1;
    }
    colourStart.Clear();
    uint32_t total = 0;
    for (int32_t c = 0; c <= colourCount; ++c) {
        colourStart.PushBack(total);
        if (c < colourCount) total += sizes[c];
    }
    // Second pass: each manifold to its colour's next place, so a colour's manifolds keep group
    // order and lie side by side.
    MakeRoom(entries, total);
    uint32_t cursor[kColours + 1];
    for (int32_t c = 0; c < colourCount; ++c)
        cursor[c] = colourStart[static_cast<uint32_t>(c)];
    for (uint32_t mi = 0; mi < manifoldCount; ++mi) {
        const int32_t c = manifoldColours[mi];
        if (c < 0) continue;
        Manifold* m = group.manifolds[mi];
        Entry& e = entries[cursor[c]++];
        e.manifold = m;
        e.slotA = m->bodyA->IsStatic() ? 0 : m->bodyA->solverSlot;
        e.slotB = m->bodyB->IsStatic() ? 0 : m->bodyB->solverSlot;
        e.count = m->count;
    }
    pointCount = 0;
    for (uint32_t k = 0; k < total; ++k) {
        entries[k].firstPoint = pointCount;
        pointCount += static_cast<uint32_t>(entries[k].count);
    }
    MakeRoom(points, pointCount);
    MakeRoom(deltas, static_cast<uint32_t>(slotCount));
    phases.Reset(static_cast<uint32_t>(2 + colourCount + iterations * colourCount));
}

uint32_t ColouredGroupSolver::SweepChunkSize(int32_t c) const {
    const int32_t size = static_cast<int32_t>(ColourSize(c));
    // The last colour holds manifolds that may share bodies: one chunk sweeps it in order.
    if (c == kColours) return static_cast<uint32_t>(size);
    // No more chunks than a phase can give owners: the threads past them help.
    const int32_t owners = threadCount < ChunkPhases::kMaxOwnedChunks ? threadCount : ChunkPhases::kMaxOwnedChunks;
    const int32_t even = CeilDiv(size, owners);
    return static_cast<uint32_t>(even > kSweepChunk ? even : kSweepChunk);
}

template <class Each> void ColouredGroupSolver::RunColour(uint32_t phase, int32_t c, int32_t t, Each&& each) {
    const uint32_t first = colourStart[static_cast<uint32_t>(c)];
    const uint32_t end = colourStart[static_cast<uint32_t>(c) + 1];
    const uint32_t per = SweepChunkSize(c);
    const int32_t chunks = CeilDiv(static_cast<int32_t>(end - first), static_cast<int32_t>(per));
    phases.RunOwned(phase, chunks, t, threadCount, [&](int32_t chunk) {
        const uint32_t from = first + static_cast<uint32_t>(chunk) * per;
        const uint32_t to = from + per < end ? from + per : end;
        for (uint32_t k = from; k < to; ++k)
            each(k);
    });
}

void ColouredGroupSolver::Work(int32_t t) {
    // Stands in for a static body's velocity changes: they stay zero, as the rows give a static
    // body no weight, and each thread writes its own.
    VelocityDelta scratch;
    const int32_t entryCount = static_cast<int32_t>(colourStart[static_cast<uint32_t>(colourCount)]);
    const int32_t setUpChunks = CeilDiv(entryCount, kSetUpChunk);
    const int32_t bodyChunks = CeilDiv(slotCount - 1, kBodyChunk);
    uint32_t phase = 0;
    phases.Run(phase++, setUpChunks + bodyChunks, [&](int32_t chunk) {
        if (chunk < setUpChunks) {
            const int32_t end = (chunk + 1) * kSetUpChunk < entryCount ? (chunk + 1) * kSetUpChunk : entryCount;
            for (int32_t k = chunk * kSetUpChunk; k < end; ++k)
                SetUp(static_cast<uint32_t>(k));
            return;
        }
        const int32_t first = 1 + (chunk - setUpChunks) * kBodyChunk;
        const int32_t end = first + kBodyChunk < slotCount ? first + kBodyChunk : slotCount;
        for (int32_t slot = first; slot < end; ++slot)
            deltas[static_cast<uint32_t>(slot)] = VelocityDelta();
    });
    for (int32_t c = 0; c < colourCount; ++c)
        RunColour(phase++, c, t, [&](uint32_t k) { WarmStart(k, scratch); });
    for (int32_t iteration = 0; iteration < iterations; ++iteration)
        for (int32_t c = 0; c < colourCount; ++c)
            RunColour(phase++, c, t, [&](uint32_t k) { Sweep(k, scratch); });
    // The last phase is not waited for here: the scheduler returns to the stepping thread only
    // once every thread that took part is done.
    phases.Drain(phase, setUpChunks + bodyChunks, [&](int32_t chunk) {
        if (chunk < setUpChunks) {
            const int32_t end = (chunk + 1) * kSetUpChunk < entryCount ? (chunk + 1) * kSetUpChunk : entryCount;
            for (int32_t k = chunk * kSetUpChunk; k < end; ++k)
                WriteBack(static_cast<uint32_t>(k));
            return;
        }
        const int32_t first = 1 + (chunk - setUpChunks) * kBodyChunk;
        const int32_t end = first + kBodyChunk < slotCount ? first + kBodyChunk : slotCount;
        for (int32_t slot = first; slot < end; ++slot) {
            Body* body = bodies[static_cast<uint32_t>(slot)];
            BodyMotion& m = *body->GetMotion();
            const VelocityDelta& d = deltas[static_cast<uint32_t>(slot)];
            m.linearVelocity += d.linear;
            m.angularVelocity += d.angular;
            m.linearCorrection += d.biasLinear;
            m.angularCorrection += d.biasAngular;
            body->solverStamp = -1;
        }
    });
}

namespace {

// Fills the Jacobian (-d, -(rA x d), d, rB x d) and its weighted form; returns J . v.
float FillRow(__m128* j, __m128* w, float& mass, const Vec3& d, const Vec3& rA, const Vec3& rB, const BodyState& a,
              const BodyState& b) {
    const RowTerms t = ContactRowTerms(d, rA, rB, a, b);
    j[0] = Lanes(-d);
    j[1] = Lanes(t.angularA);
    j[2] = Lanes(d);
    j[3] = Lanes(t.angularB);
    w[0] = Lanes(t.wLinearA);
    w[1] = Lanes(t.wAngularA);
    w[2] = Lanes(t.wLinearB);
    w[3] = Lanes(t.wAngularB);
    mass = t.mass;
    return t.velocity;
}

// One projected Gauss-Seidel update of a row against the velocity changes of A at a and of B at b
// (linear, then angular, four floats each): J . v, the clamped impulse step, and the changes
// moved by the weighted Jacobian.
inline void SolveRow(const __m128* j, const __m128* w, float* a, float* b, float mass, float& accumulated, float target,
                     float low, float high) {
    __m128 linearA = _mm_loadu_ps(a);
    __m128 angularA = _mm_loadu_ps(a + 4);
    __m128 linearB = _mm_loadu_ps(b);
    __m128 angularB = _mm_loadu_ps(b + 4);
    const __m128 products = _mm_add_ps(_mm_add_ps(_mm_mul_ps(j[0], linearA), _mm_mul_ps(j[1], angularA)),
                                       _mm_add_ps(_mm_mul_ps(j[2], linearB), _mm_mul_ps(j[3], angularB)));
    alignas(16) float sums[4];
    _mm_store_ps(sums, products);
    const float velocity = (sums[0] + sums[1]) + sums[2];
    const float old = accumulated;
    const float x = Clamp(old + mass * (target - velocity), low, high);
    accumulated = x;
    const __m128 delta = _mm_set1_ps(x - old);
    _mm_storeu_ps(a, _mm_add_ps(linearA, _mm_mul_ps(w[0], delta)));
    _mm_storeu_ps(a + 4, _mm_add_ps(angularA, _mm_mul_ps(w[1], delta)));
    _mm_storeu_ps(b, _mm_add_ps(linearB, _mm_mul_ps(w[2], delta)));
    _mm_storeu_ps(b + 4, _mm_add_ps(angularB, _mm_mul_ps(w[3], delta)));
}

// Adds w times the impulse to the four vectors at a (linear, angular) and b.
inline void ApplyImpulse(const __m128* w, float* a, float* b, float impulse) {
    const __m128 x = _mm_set1_ps(impulse);
    _mm_storeu_ps(a, _mm_add_ps(_mm_loadu_ps(a), _mm_mul_ps(w[0], x)));
    _mm_storeu_ps(a + 4, _mm_add_ps(_mm_loadu_ps(a + 4), _mm_mul_ps(w[1], x)));
    _mm_storeu_ps(b, _mm_add_ps(_mm_loadu_ps(b), _mm_mul_ps(w[2], x)));
    _mm_storeu_ps(b + 4, _mm_add_ps(_mm_loadu_ps(b + 4), _mm_mul_ps(w[3], x)));
}

} // namespace

void ColouredGroupSolver::SetUp(uint32_t k) {
    const Entry& e = entries[k];
    const Manifold& manifold = *e.manifold;
    const BodyState a = StateOf(manifold.bodyA);
    const BodyState b = StateOf(manifold.bodyB);
    for (int32_t i = 0; i < e.count; ++i) {
        Point& p = points[e.firstPoint + static_cast<uint32_t>(i)];
        const ManifoldPoint& point = manifold.points[i];
        const Vec3 rA = manifold.bodyA->GetTransform().TransformPoint(point.pointA) - a.position;
        const Vec3 rB = manifold.bodyB->GetTransform().TransformPoint(point.pointB) - b.position;
        const Vec3& n = point.normal;
        const Vec3 vr = (b.linear + Cross(b.angular, rB)) - (a.linear + Cross(a.angular, rA));

        const float velocity = FillRow(p.normal.j, p.normal.w, p.normal.mass, n, rA, rB, a, b);
        float bounce = manifold.restitution * Dot(n, vr) + kBounceThreshold;
        if (bounce >= 0.0f) bounce = 0.0f;
        p.normal.target = -bounce - velocity;
        p.biasTarget =
            settings.correctionFactor * Clamp(point.depth, 0.0f, settings.largestCorrectedDepth) / settings.step;
        p.normal.impulse = settings.warmStartFactor * point.impulse;
        p.biasImpulse = point.biasImpulse;
        p.frictionCoefficient = manifold.friction;

        Vec3 f0;
        Vec3 f1;
        FrictionDirections(n, vr, f0, f1);
        for (int32_t d = 0; d < 2; ++d) {
            Row& row = p.friction[d];
            const Vec3& direction = d == 0 ? f0 : f1;
            row.target = -FillRow(row.j, row.w, row.mass, direction, rA, rB, a, b);
            row.impulse = settings.warmStartFactor * Dot(point.frictionImpulse, direction);
        }
    }
}

void ColouredGroupSolver::WarmStart(uint32_t k, VelocityDelta& scratch) {
    const Entry& e = entries[k];
    VelocityDelta& da = e.slotA ? deltas[static_cast<uint32_t>(e.slotA)] : scratch;
    VelocityDelta& db = e.slotB ? deltas[static_cast<uint32_t>(e.slotB)] : scratch;
    float* a = &da.linear.x;
    float* b = &db.linear.x;
    for (int32_t i = 0; i < e.count; ++i) {
        const Point& p = points[e.firstPoint + static_cast<uint32_t>(i)];
        ApplyImpulse(p.normal.w, a, b, p.normal.impulse);
        // The bias changes follow the velocity changes: eight floats on.
        ApplyImpulse(p.normal.w, a + 8, b + 8, p.biasImpulse);
        for (const Row& row : p.friction)
            ApplyImpulse(row.w, a, b, row.impulse);
    }
}

void ColouredGroupSolver::Sweep(uint32_t k, VelocityDelta& scratch) {
    const Entry& e = entries[k];
    VelocityDelta& da = e.slotA ? deltas[static_cast<uint32_t>(e.slotA)] : scratch;
    VelocityDelta& db = e.slotB ? deltas[static_cast<uint32_t>(e.slotB)] : scratch;
    float* a = &da.linear.x;
    float* b = &db.linear.x;
    Point* first = &points[e.firstPoint];
    for (int32_t i = 0; i < e.count; ++i) {
        Point& p = first[i];
        SolveRow(p.normal.j, p.normal.w, a, b, p.normal.mass, p.normal.impulse, p.normal.target, 0.0f, kMaxFloat);
        SolveRow(p.normal.j, p.normal.w, a + 8, b + 8, p.normal.mass, p.biasImpulse, p.biasTarget, 0.0f, kMaxFloat);
    }
    for (int32_t i = 0; i < e.count; ++i) {
        Point& p = first[i];
        const float bound = p.frictionCoefficient * p.normal.impulse;
        for (Row& row : p.friction)
            SolveRow(row.j, row.w, a, b, row.mass, row.impulse, row.target, -bound, bound);
    }
}

void ColouredGroupSolver::WriteBack(uint32_t k) {
    const Entry& e = entries[k];
    Manifold& manifold = *e.manifold;
    for (int32_t i = 0; i < e.count; ++i) {
        const Point& p = points[e.firstPoint + static_cast<uint32_t>(i)];
        ManifoldPoint& point = manifold.points[i];
        point.impulse = p.normal.impulse;
        point.biasImpulse = p.biasImpulse;
        // The friction rows' directions are the linear part of their Jacobians on body B.
        Vec3 friction;
        for (const Row& row : p.friction)
            friction += Xyz(row.j[2]) * row.impulse;
        point.frictionImpulse = friction;
    }
}

} // namespace Dyn
