#pragma once
// A rigid body of a physics scene: its transform, the box around its shapes, flags, and a pointer
// to the motion record that the integrator and the solver change. Dynamic bodies own a motion
// record each; every static body of a scene shares one zeroed record of the scene, so writing
// velocities, forces or mass through a static body changes that shared record, which nothing
// reads. Bodies are made by Scene::CreateBody and removed at the scene's next Simulate after
// Scene::RemoveBody; the accessors take no lock and are called between steps.
#include "physics/Array.h"
#include "physics/Bounds.h"

#include <cstdint>

namespace Dyn {

class Scene;
class Shape;
class Manifold;
struct BroadPhaseProxy;
struct ShapeDesc;
class ContactCallback;

// Flag bits of Body::flags.
constexpr uint32_t kBodyStatic = 0x1;
// Stayed below the scene's speed thresholds until its sleepCounter ran out.
constexpr uint32_t kBodyResting = 0x2;
constexpr uint32_t kBodyNoGravity = 0x4;
constexpr uint32_t kBodyInBroadPhase = 0x8;
// Skipped by integration and collision.
constexpr uint32_t kBodyAsleep = 0x10;
// Has a test and a set accessor; nothing gives it a meaning.
constexpr uint32_t kBodyFlag5 = 0x20;

// What the integrator and the solver change.
struct BodyMotion {
    Vec3 linearVelocity;
    Vec3 angularVelocity;
    float maxLinearSpeed = 0.0f;
    float maxAngularSpeed = 0.0f;
    // Velocities of the penetration correction, used for the position update of one step only.
    Vec3 linearCorrection;
    Vec3 angularCorrection;
    Vec3 force;
    Vec3 torque;
    // 0 for a body whose mass is not positive.
    float inverseMass = 0.0f;
    // Per body axis; 0 where the inertia is not positive (no turning about that axis).
    Vec3 inverseInertia;
    // Recomputed from inverseInertia and the rotation every step.
    Matrix33 worldInverseInertia = Matrix33::Zero();
    // The transform at the start of the last Simulate: drawing interpolates from it.
    Matrix34 previousTransform;
    // Non-zero: the solver turns the body only about its own y axis.
    uint32_t yawOnly = 0;
    float linearDamping = 0.0f;
    float angularDamping = 0.0f;
    BodyMotion* prev = nullptr;
    BodyMotion* next = nullptr;
};

struct BodyDesc {
    // Copied into BodyMotion::yawOnly.
    uint32_t yawOnly = 0;
    float mass = 1.0f;
    Vec3 inertia{1.0f, 1.0f, 1.0f};
    Matrix34 transform;
    Vec3 linearVelocity;
    Vec3 angularVelocity;
    // kBodyStatic and kBodyNoGravity; other bits are kept as given.
    uint32_t flags = 0;
    float linearDamping = 0.0f;
    float angularDamping = 0.0f;
    float maxLinearSpeed = kMaxFloat;
    float maxAngularSpeed = kMaxFloat;
    ContactCallback* contactListener = nullptr;
    void* userData = nullptr;
    // The shapes to make with the body, in order (the body keeps them newest first).
    const ShapeDesc* const* shapes = nullptr;
    int32_t shapeCount = 0;

    void SetUserData(void* user, ContactCallback* listener) {
        userData = user;
        contactListener = listener;
    }
};

class Body {
public:
    Scene* GetScene() const { return scene; }
    BodyMotion* GetMotion() const { return motion; }
    Shape* GetShape() const { return shapes; }
    void* GetUserData() const { return userData; }
    void SetContactListener(ContactCallback* listener) { contactListener = listener; }
    void ClearContactListener() { contactListener = nullptr; }
    ContactCallback* GetContactListener() const { return contactListener; }

    const Matrix34& GetTransform() const { return transform; }
    void CopyTransform(Matrix34& out) const { out = transform; }
    void CopyRotation(Matrix33& out) const { out = transform.rotation; }
    const Vec3& GetPosition() const { return transform.translation; }
    void CopyPosition(Vec3& out) const { out = transform.translation; }
    // Sets the pose. A dynamic body's previous transform follows, so that a teleported body is
    // not drawn sliding from its old place.
    void SetTransform(const Matrix34& m);
    // Each of the twelve numbers from the previous transform towards the current one by t.
    Matrix34 GetInterpolatedTransform(float t) const;

    void GetBounds(Vec3& min, Vec3& max) const { min = localMin, max = localMax; }
    void SetLocalBounds(const Vec3& min, const Vec3& max) { localMin = min, localMax = max; }
    // The box around the shapes, in the body's frame, and carried into the world.
    Bounds GetLocalBounds() const { return Bounds::FromCorners(localMin, localMax); }
    Bounds WorldBox() const { return GetLocalBounds().Transformed(transform); }
    // Recomputes the local bounds from the shapes; a body in the broad phase moves its proxy.
    void UpdateBounds();
    // Enters the broad phase with its current world box.
    void AddToBroadPhase();
    BroadPhaseProxy* GetProxy() const { return proxy; }

    // The manifold whose first body is this one and whose second is `other`, or null.
    Manifold* FindManifold(const Body* other) const;
    void AddManifold(Manifold* manifold) { manifolds.PushBack(manifold); }
    // The last manifold takes the removed one's place.
    void RemoveManifold(Manifold* manifold);
    // Releases every manifold of the body to the scene's manifold cache. Bodies asleep on this
    // one are woken: without their contacts they would hang in the air.
    void DropManifolds();
    // Wakes the other body of every manifold of this one.
    void WakeTouchingBodies();

    Vec3 GetLinearVelocity() const { return motion->linearVelocity; }
    Vec3 GetAngularVelocity() const { return motion->angularVelocity; }
    void SetLinearVelocity(const Vec3& v) {
        motion->linearVelocity = v;
        Wake();
    }
    void SetAngularVelocity(const Vec3& w) {
        motion->angularVelocity = w;
        Wake();
    }
    void SetForce(const Vec3& f) {
        motion->force = f;
        Wake();
    }
    void SetTorque(const Vec3& t) {
        motion->torque = t;
        Wake();
    }
    void AddForce(const Vec3& f) {
        motion->force += f;
        Wake();
    }
    void AddTorque(const Vec3& t) {
        motion->torque += t;
        Wake();
    }
    // The position counts as the centre of mass.
    void AddForceAtPosition(const Vec3& f, const Vec3& point) {
        motion->force += f;
        motion->torque += Cross(point - transform.translation, f);
        Wake();
    }

    float GetMass() const { return IsStatic() ? 0.0f : 1.0f / motion->inverseMass; }
    // A mass that is not positive stores 0: the body is not moved by forces.
    void SetMass(float m) { motion->inverseMass = InverseOf(m); }
    // Per axis; an inertia that is not positive stores 0: no turning about that axis.
    void SetInertia(const Vec3& inertia) {
        motion->inverseInertia = {InverseOf(inertia.x), InverseOf(inertia.y), InverseOf(inertia.z)};
    }
    Vec3 GetInertia() const {
        const Vec3& inverse = motion->inverseInertia;
        return {1.0f / inverse.x, 1.0f / inverse.y, 1.0f / inverse.z};
    }
    void SetLinearDamping(float damping) { motion->linearDamping = damping; }
    void SetAngularDamping(float damping) { motion->angularDamping = damping; }
    float GetLinearDamping() const { return motion->linearDamping; }
    float GetAngularDamping() const { return motion->angularDamping; }

    uint32_t GetFlags() const { return flags; }
    bool IsStatic() const { return flags & kBodyStatic; }
    bool IsDynamic() const { return !IsStatic(); }
    bool IsResting() const { return flags & kBodyResting; }
    bool IsNotResting() const { return !IsResting(); }
    bool IsStaticOrResting() const { return flags & (kBodyStatic | kBodyResting); }
    bool IsActive() const { return !IsStaticOrResting(); }
    bool IsInBroadPhase() const { return flags & kBodyInBroadPhase; }
    void SetInBroadPhase() { flags |= kBodyInBroadPhase; }
    void ClearInBroadPhase() { flags &= ~kBodyInBroadPhase; }
    bool IsAsleep() const { return flags & kBodyAsleep; }
    void SetAsleep() { flags |= kBodyAsleep; }
    void ClearAsleep() { flags &= ~kBodyAsleep; }
    void SetResting() { flags |= kBodyResting; }
    bool IsFlag5() const { return flags & kBodyFlag5; }
    void SetFlag5() { flags |= kBodyFlag5; }
    // Clears resting and asleep; the quiet counter is left as it is.
    void Wake() { flags &= ~(kBodyResting | kBodyAsleep); }

    int32_t GetSleepCounter() const { return sleepCounter; }
    const PtrArray<Manifold>& GetManifolds() const { return manifolds; }

    // Copies the transform of every body of a list (walked through next until end) into its
    // motion record's previous transform.
    static void StorePreviousTransforms(Body* first, const Body* end);

    // RemoveBody was called: the body leaves the scene at the next step and is no longer hit.
    bool IsRemovalQueued() const { return removalQueued; }

private:
    friend class Scene;
    template <class> friend class SolverWorkspace;
    friend class ColouredGroupSolver;
    template <class T> friend class ObjectPool;

    static float InverseOf(float value) { return value > 0.0f ? 1.0f / value : 0.0f; }

    Scene* scene = nullptr;
    BodyMotion* motion = nullptr;
    Matrix34 transform;
    Vec3 localMin;
    Vec3 localMax;
    uint32_t flags = 0;
    // Steps left before the body may rest.
    int32_t sleepCounter = 0;
    // The scene's simulate count when a solver workspace last registered the body; -1 once the
    // workspace has applied its velocity changes.
    int32_t solverStamp = 0;
    int32_t solverSlot = 0;
    BroadPhaseProxy* proxy = nullptr;
    // The stamp of the last grouping that reached the body.
    int32_t groupMark = 0;
    ContactCallback* contactListener = nullptr;
    void* userData = nullptr;
    Shape* shapes = nullptr;
    PtrArray<Manifold> manifolds;
    // Links a new shape in as the first of the list.
    void LinkShape(Shape* shape);
    void DeleteShapes();
    // A removal was requested: a second request is ignored instead of freeing the body twice.
    bool removalQueued = false;
    Body* prev = nullptr;
    Body* next = nullptr;
};

} // namespace Dyn
