#pragma once
// The persistent contact set of one ordered body pair: up to four points that live from step to
// step with the impulses the solver gave them, so that the next solve starts from there. The
// manifold cache hands manifolds out from pooled blocks and keeps the live ones in a list; each
// body lists the manifolds that name it.
#include "physics/ObjectPool.h"
#include "physics/collision/ContactPoint.h"
#include "platform/sync/SysCriticalSection.h"

#include <cstdint>

namespace Dyn {

class Body;
class Scene;

struct ManifoldPoint {
    Vec3 normal;
    Vec3 pointA;
    Vec3 pointB;
    float impulse = 0.0f;
    float biasImpulse = 0.0f;
    float depth = 0.0f;
    // The friction impulse of the last solve, in world space across the normal: the next solve's
    // friction directions take their share of it, so that a resting stack is held from the first
    // sweep on instead of being let slide a little every step.
    Vec3 frictionImpulse;
};

class Manifold {
public:
    static constexpr int32_t kMaxPoints = 4;
    // Two points closer than this (in either body's frame) are the same contact.
    static constexpr float kSameContactDistanceSquared = 0.0025f;

    // The first stored point whose point on A or point on B lies within 0.05 of the new one's;
    // the count when none does.
    int32_t FindPoint(const ContactPoint& point) const;
    // Merges a point: a matched one is overwritten and keeps its impulses; a new one is appended,
    // or replaces the point whose loss leaves the largest area, starting from no impulse either
    // way (a replaced point's impulses belong to another place). A normal not of unit length is
    // dropped.
    void AddPoint(const ContactPoint& point);
    // Recomputes the depths against the bodies' transforms and drops the points that separated by
    // more than 0.02 or slid 0.05 apart; returns the new count.
    int32_t Refresh();
    // Count 0 and the two bodies; the manifold joins both bodies' lists.
    void Bind(Body* a, Body* b);

    float friction = 0.0f;
    float restitution = 0.0f;
    ManifoldPoint points[kMaxPoints];
    int32_t count = 0;
    Body* bodyA = nullptr;
    Body* bodyB = nullptr;
    // The stamp of the last grouping that reached the manifold.
    int32_t groupMark = 0;
    Manifold* prev = nullptr;
    Manifold* next = nullptr;

private:
    float DepthOf(const ManifoldPoint& p) const;
};

class ManifoldCache {
public:
    explicit ManifoldCache(Scene* scene) : scene(scene) {}
    ManifoldCache(const ManifoldCache&) = delete;
    ManifoldCache& operator=(const ManifoldCache&) = delete;

    // The manifold of the ordered pair (a, b), made when there is none: one made for (a, b) is
    // not found for (b, a).
    Manifold* GetManifold(Body* a, Body* b);
    // Leaves both bodies' lists and the live list; the caller runs alone.
    void ReleaseManifold(Manifold* manifold);

    uint32_t Count() const { return pool.Count(); }
    Manifold* First() const { return pool.First(); }
    const Manifold* End() const { return pool.End(); }
    uint32_t BlockCount() const { return pool.BlockCount(); }
    // A block's records; those not in use have no bodies.
    Manifold* BlockRecords(uint32_t block) const { return pool.BlockRecords(block); }
    static constexpr uint32_t kBlockRecords = ObjectPool<Manifold>::kBlockRecords;
    Scene* GetScene() const { return scene; }

private:
    ObjectPool<Manifold> pool;
    Scene* scene;
    platform::cSysCriticalSection lock{10000};
};

} // namespace Dyn
