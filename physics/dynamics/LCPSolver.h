#pragma once
// The contact solver's workspaces. A group's contacts become one non-penetration row and two
// friction rows per manifold point, solved by projected Gauss-Seidel sweeps that start from the
// impulses the points kept from the last step, friction included (kept as a world vector, as the
// friction directions turn from step to step). Penetration is removed by separate bias velocities
// that move the bodies in this step only. Each of the steps below runs with denormals flushed to
// zero: the bias impulses of resting contacts decay towards zero from step to step, and in the
// denormal range every sweep over them would pay a microcode assist per operation.
//
// LCPSolver keeps its rows in one array per value; LCPSolver2 keeps them four lanes wide, one lane
// per point of a manifold. Both run the same arithmetic in the same order and give the same
// results.
#include "physics/Array.h"
#include "physics/Matrix.h"
#include "physics/dynamics/Body.h"

#include <cstdint>
#include <memory>

namespace Dyn {

class Body;
class Manifold;
class Scene;
struct Group;

// The changes a group's solve makes to one body's velocities. Each vector takes four floats, so
// the sweeps load and store it whole; the fourth holds nothing of use.
struct alignas(16) VelocityDelta {
    Vec3 linear;
    float unused0 = 0.0f;
    Vec3 angular;
    float unused1 = 0.0f;
    Vec3 biasLinear;
    float unused2 = 0.0f;
    Vec3 biasAngular;
    float unused3 = 0.0f;
};

struct SolverSettings {
    float step = 0.05f;
    int32_t iterations = 10;
    float correctionFactor = 0.1f;
    float warmStartFactor = 1.0f;
    float largestCorrectedDepth = 0.5f;
};

// A bounce slower than this is not kept: resting contacts stay at rest.
inline constexpr float kBounceThreshold = 0.05f;

// A body as a contact row sees it.
struct BodyState {
    Vec3 position;
    Vec3 linear;
    Vec3 angular;
    float inverseMass;
    const Matrix33* inverseInertia;
};

inline BodyState StateOf(const Body* body) {
    static const Matrix33 zero = Matrix33::Zero();
    const BodyMotion* m = body->GetMotion();
    // A static body does not move, whatever was written into the record it shares.
    if (body->IsStatic()) return {body->GetPosition(), {}, {}, 0.0f, &zero};
    return {body->GetPosition(), m->linearVelocity, m->angularVelocity, m->inverseMass, &m->worldInverseInertia};
}

// The terms of a contact row along d at the points rA and rB of bodies a and b: the Jacobian is
// (-d, angularA, d, angularB) with angularA = -(rA x d) and angularB = rB x d, its mass-weighted
// form the four w vectors, mass the row's effective mass and velocity J . v. Both solvers lay
// their rows out from here, so they agree to the bit.
struct RowTerms {
    Vec3 angularA;
    Vec3 angularB;
    Vec3 wLinearA;
    Vec3 wAngularA;
    Vec3 wLinearB;
    Vec3 wAngularB;
    float mass;
    float velocity;
};

inline RowTerms ContactRowTerms(const Vec3& d, const Vec3& rA, const Vec3& rB, const BodyState& a,
                                const BodyState& b) {
    RowTerms t;
    t.angularA = -Cross(rA, d);
    t.angularB = Cross(rB, d);
    t.wLinearA = -d * a.inverseMass;
    t.wAngularA = a.inverseInertia->TransformTransposed(t.angularA);
    t.wLinearB = d * b.inverseMass;
    t.wAngularB = b.inverseInertia->TransformTransposed(t.angularB);
    const float denominator =
        Dot(-d, t.wLinearA) + Dot(t.angularA, t.wAngularA) + Dot(d, t.wLinearB) + Dot(t.angularB, t.wAngularB);
    // An immovable body against a static one has nothing to push: the row does nothing.
    t.mass = denominator != 0.0f ? 1.0f / denominator : 0.0f;
    t.velocity = Dot(-d, a.linear) + Dot(t.angularA, a.angular) + Dot(d, b.linear) + Dot(t.angularB, b.angular);
    return t;
}

// The two friction directions of a contact point with unit normal n and relative velocity vr at
// the point: along the sliding direction, and across it. A point barely sliding takes a fixed
// direction across the normal instead (the largest component of n swapped with the next one and
// negated, the third zeroed). A single row would leave slow sliding across it unresisted, and
// resting stacks would creep apart. Both solvers set their rows up from here, so they agree.
inline void FrictionDirections(const Vec3& n, const Vec3& vr, Vec3& f0, Vec3& f1) {
    constexpr float kSlidingSquared = 0.000001f;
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
    f0 = slidingSquared > kSlidingSquared ? sliding / Sqrt(slidingSquared) : t;
    f1 = Cross(n, f0);
}

// A row as the sweeps see it: the Jacobian and its mass-weighted form, four three-vectors each
// (body A's linear and angular part, then body B's) whose place the layout knows, and the row's
// scalars.
struct RowRef {
    float* jacobian;
    float* weighted;
    int32_t* slotA;
    int32_t* slotB;
    float* target;
    float* mass;
    float* impulse;
};

// The sweeps, written once over the row layout of Layout (the derived workspace), which gives each
// row's place: the layout's accessors are inlined into the sweeps.
template <class Layout> class SolverWorkspace {
public:
    // Sets up, sweeps, applies the velocity changes and stores the impulses of one group.
    void SolveGroup(Group& group, const SolverSettings& settings);
    void Release();

    int32_t SlotCount() const { return slotCount; }
    Body* SlotBody(int32_t slot) const { return bodies[static_cast<uint32_t>(slot)]; }
    const VelocityDelta& Delta(int32_t slot) const { return deltas[static_cast<uint32_t>(slot)]; }

protected:
    explicit SolverWorkspace(Scene* scene) : scene(scene) {}
    ~SolverWorkspace() = default;

    // A layout gives, for point j of manifold m, the r-th point of the group: its normal row, its
    // friction rows d = 0, 1, its bias target and impulse and its friction coefficient; and sizes
    // its rows for a group (AllocateRows).
    Layout& Self() { return static_cast<Layout&>(*this); }

public:
    void Prepare(Group& group, const SolverSettings& settings);
    void Iterate(int32_t count);
    // Iterate on two prepared workspaces at once, their points taken in turn. Their groups share
    // no moving body, so each sees exactly the arithmetic of its own Iterate; the processor runs
    // the two chains of dependent rows side by side.
    static void IterateTogether(Layout& a, Layout& b, int32_t count);
    void ApplyVelocityDeltas();
    void StoreImpulses();

private:
    // Two manifolds the sweeps take side by side (y < 0: x alone).
    struct ManifoldPair {
        int32_t x = 0;
        int32_t y = -1;
    };
    struct SweepSide;
    struct SweepCursor;
    // Orders the manifolds for the sweeps and pairs them (pairs).
    void Schedule();
    // A sweep's phase 0 (each point's normal row) or 1 (each point's two friction rows and its
    // bias row), pair by pair: Begin holds the changes of c's pair, Step solves a point of each of
    // its manifolds and moves on; both false past the last pair.
    template <int phase> bool Begin(SweepCursor& c);
    template <int phase> bool Step(SweepCursor& c);
    template <int phase> void Hold(SweepSide& side, int32_t m);
    template <int phase> void Unhold(SweepSide& side);
    template <int phase> void SolvePoint(SweepSide& side);
    template <int phase> void Sweep();
    template <int phase> static void SweepTogether(Layout& a, Layout& b);
    int32_t Register(Body* body);
    template <bool bias> void ApplyImpulse(const RowRef& row, float impulse);

    Scene* scene;
    int32_t slotCount = 1;
    PtrArray<Body> bodies;
    Group* group = nullptr;
    Array<VelocityDelta> deltas;
    Array<int32_t> pointCounts;
    // Each manifold's first row, its level and the highest level of each slot's manifolds so far
    // (Schedule), the manifolds by level and where each level starts, then ends.
    Array<int32_t> firstRows;
    Array<int32_t> manifoldLevels;
    Array<int32_t> slotLevels;
    Array<int32_t> levelStarts;
    Array<int32_t> order;
    Array<ManifoldPair> pairs;
};

class LCPSolver : public SolverWorkspace<LCPSolver> {
public:
    // A row: Jacobian and weighted Jacobian (four vectors of four floats each), two body slots and
    // six floats.
    static constexpr uint32_t kRowBytes = 160;
    // Four normal rows, then two friction rows for each of them.
    static constexpr int32_t kRowsPerManifold = 12;

    explicit LCPSolver(Scene* scene) : SolverWorkspace<LCPSolver>(scene) {}
    ~LCPSolver() { Release(); }

    uint32_t RowCapacity() const { return rowCapacity; }

    // Vector k of a row's Jacobian block (four floats each, the fourth 0).
    static Vec3 Get(const float* block, int32_t k) { return {block[4 * k], block[4 * k + 1], block[4 * k + 2]}; }
    static void Set(float* block, int32_t k, const Vec3& v) {
        block[4 * k] = v.x;
        block[4 * k + 1] = v.y;
        block[4 * k + 2] = v.z;
        block[4 * k + 3] = 0.0f;
    }
    static const float* Lanes(const float* block, int32_t k, float*) { return block + 4 * k; }

private:
    friend class SolverWorkspace<LCPSolver>;
    void AllocateRows(int32_t manifoldCount);
    RowRef NormalRow(int32_t, int32_t, int32_t r) { return Row(r); }
    RowRef FrictionRow(int32_t, int32_t, int32_t r, int32_t d) { return Row(frictionStart + 2 * r + d); }
    float& BiasTarget(int32_t, int32_t, int32_t r) { return biasTarget[r]; }
    float& BiasImpulse(int32_t, int32_t, int32_t r) { return biasImpulse[r]; }
    float& FrictionCoefficient(int32_t, int32_t, int32_t r) { return friction[r]; }
    RowRef Row(int32_t i) {
        return {jacobian + 16 * i, weighted + 16 * i, slots + 2 * i, slots + 2 * i + 1,
                target + i,        mass + i,          impulse + i};
    }

    // Rows are written before they are read: the storage is not cleared when it grows.
    std::unique_ptr<float[]> buffer;
    uint32_t rowCapacity = 0;
    int32_t frictionStart = 0;
    float* jacobian = nullptr;
    float* weighted = nullptr;
    int32_t* slots = nullptr;
    float* target = nullptr;
    float* biasTarget = nullptr;
    float* impulse = nullptr;
    float* biasImpulse = nullptr;
    float* friction = nullptr;
    float* mass = nullptr;
};

class LCPSolver2 : public SolverWorkspace<LCPSolver2> {
public:
    // Six blocks of twelve four-lane vectors, seven four-lane vectors, five single values and four
    // four-lane impulse vectors.
    static constexpr uint32_t kManifoldBytes = 6 * 192 + 7 * 16 + 5 * 4 + 4 * 16;

    explicit LCPSolver2(Scene* scene) : SolverWorkspace<LCPSolver2>(scene) {}
    ~LCPSolver2() { Release(); }

    // The buffer's size in bytes: kManifoldBytes per manifold, the count rounded up to a multiple
    // of 4.
    uint32_t BufferBytes() const { return bufferBytes; }
    // Lane 4m + j of the accumulated impulses.
    float LaneImpulse(int32_t lane) const { return impulse[lane]; }

    // Vector k of a row's Jacobian block, its values four floats apart (one lane per point).
    static Vec3 Get(const float* block, int32_t k) { return {block[12 * k], block[12 * k + 4], block[12 * k + 8]}; }
    static void Set(float* block, int32_t k, const Vec3& v) {
        block[12 * k] = v.x;
        block[12 * k + 4] = v.y;
        block[12 * k + 8] = v.z;
    }
    // Gathered into four floats, the fourth 0.
    static const float* Lanes(const float* block, int32_t k, float* out) {
        out[0] = block[12 * k];
        out[1] = block[12 * k + 4];
        out[2] = block[12 * k + 8];
        out[3] = 0.0f;
        return out;
    }

private:
    friend class SolverWorkspace<LCPSolver2>;
    void AllocateRows(int32_t manifoldCount);
    RowRef NormalRow(int32_t m, int32_t j, int32_t) {
        const int32_t lane = 4 * m + j;
        return {blocks[0] + 48 * m + j, blocks[1] + 48 * m + j, SlotA(m),      SlotB(m),
                &lanes4[0][lane],       &lanes4[2][lane],       &impulse[lane]};
    }
    RowRef FrictionRow(int32_t m, int32_t j, int32_t, int32_t d) {
        const int32_t lane = 4 * m + j;
        return {blocks[2 + 2 * d] + 48 * m + j,
                blocks[3 + 2 * d] + 48 * m + j,
                SlotA(m),
                SlotB(m),
                &lanes4[3 + 2 * d][lane],
                &lanes4[4 + 2 * d][lane],
                &frictionImpulse[d][lane]};
    }
    float& BiasTarget(int32_t m, int32_t j, int32_t) { return lanes4[1][4 * m + j]; }
    float& BiasImpulse(int32_t m, int32_t j, int32_t) { return biasImpulse[4 * m + j]; }
    float& FrictionCoefficient(int32_t m, int32_t, int32_t) { return singles[2][m]; }

    int32_t* SlotA(int32_t m) { return reinterpret_cast<int32_t*>(singles[0] + m); }
    int32_t* SlotB(int32_t m) { return reinterpret_cast<int32_t*>(singles[1] + m); }

    std::unique_ptr<float[]> buffer;
    uint32_t bufferBytes = 0;
    // Six blocks of twelve four-lane vectors per manifold: the normal Jacobian and its weighted
    // form, then the same for each friction direction.
    float* blocks[6] = {};
    // Seven four-lane vectors per manifold: normal target, bias target, normal mass, then target
    // and mass of each friction direction.
    float* lanes4[7] = {};
    // Five single values per manifold: the two body slots, the friction coefficient and two
    // unused.
    float* singles[5] = {};
    float* impulse = nullptr;
    float* biasImpulse = nullptr;
    float* frictionImpulse[2] = {};
};

} // namespace Dyn
