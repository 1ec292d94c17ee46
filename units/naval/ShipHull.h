#pragma once
// The rigid body of a ship in the physics scene and the forces of the water on it: each world step
// the hull holds the body up at the class's buoyancy points against the local water height, drags
// every immersed moving point, adds the weight of the water in the compartments, and sets the
// body's forward speed and yaw rate from the ship's engine and rudder orders. A remote ship's path
// is bent toward its last network sync.
//
// The body carries the model's collision hulls of the ship's root, "firstnode", "front" and
// "back" (kind 1), and a submarine's its periscope's (kind 2).
#include "core/math/Matrix4.h"
#include "core/math/Vector3.h"
#include "physics/Vec3.h"
#include "physics/collision/ContactCallback.h"

#include "units/naval/HullSections.h"
#include "world/update/StepPublisher.h"

#include <array>
#include <cstdint>
#include <vector>

class MConvexObject;
class MShip;
class MShipClass;
struct sHullPhysicsSet;
namespace Dyn {
class Body;
class Scene;
class Shape;
} // namespace Dyn

class MShipHull;

class MShipHullContactListener : public Dyn::ContactCallback {
public:
    explicit MShipHullContactListener(MShipHull* owner) : ContactCallback(32761u), owner(owner) {}
    // Marks the ship as hit by a shape of kind 8, and the periscope as struck when its shape
    // touches another ship; the other contacts belong to the collision damage.
    void OnContact(const Dyn::ShapeContactReport& report) override;

    MShipHull* owner;
};

class MShipHull {
public:
    // Builds the body on the scene (none without a scene: the hull then does nothing).
    MShipHull(MShip* owner, Dyn::Scene* scene);
    virtual ~MShipHull();
    MShipHull(const MShipHull&) = delete;
    MShipHull& operator=(const MShipHull&) = delete;

    // The water forces of one world step.
    virtual void Step(float dt);
    // Drives the horizontal forward speed toward the speed order.
    void ApplyThrust(float speedOrder, float dt);
    // Turns the yaw rate toward the rudder's turn rate.
    void ApplySteering(float rudderOrder, float dt);
    // Takes a sync record (velocity x, z, position x, z, heading, yaw rate, correction x, z).
    void SetNetSync(const std::array<float, 8>& record);
    void ApplyNetSync(bool fresh);
    // The body's pose between its last two steps, t seconds into the current one, as the ship's
    // matrix.
    void UpdateEntityTransform(float t);
    // Hands the body back to its scene.
    void RemoveBody();

    Dyn::Body* GetBody() const { return body; }
    cVector3 GetVelocity() const;
    cVector3 GetAngularVelocity() const;
    void SetVelocity(const cVector3& v);
    void SetAngularVelocity(const cVector3& w);
    cVector3 GetPosition() const;
    void SetTransform(const cMatrix4& m);
    void SetPositionXZ(float x, float z);
    float GetForwardSpeed() const;
    void SetForwardSpeed(float speed);
    // The ship's velocity (its world matrix's forward axis times the forward speed) for other
    // units: inside a batch of the world step, where the ship's own late step drives the body, as
    // the serial point before the batch published it; outside, as it is.
    cVector3 SharedVelocity() const;
    // The ship's hit points for other units, published in the same way: inside a batch the ship's
    // own explosion events may be lowering them.
    float SharedHitPoints() const;
    void AddTorque(const cVector3& torque);
    float GetReserveBuoyancy() const { return reserveBuoyancy; }
    // The physics set (0 ship, 1 torpedo boat, 2 submarine) of the water forces.
    int32_t PhysicsSetIndex() const;

    // The break-off sections; the hull forgets "front" and "back" once it broke in two.
    MHullSections sections;
    c3dNode* GetFrontNode() const { return sections.frontNode; }
    c3dNode* GetBackNode() const { return sections.backNode; }
    void DamageSection(int32_t section, const cVector3& direction, float damage) {
        sections.DamageSection(section, damage);
    }
    void ExplodePart(int32_t section, const cVector3& direction) { sections.ExplodePart(section, direction); }
    void ExplodeAllParts() { sections.ExplodeAllParts(); }
    // Splits the ship into a bow and a stern piece and removes the ship; false (nothing done)
    // without both "front" and "back", as after a first break.
    bool BreakInTwo();
    // Takes every shape of the body out of collisions.
    void DisableCollision();
    // The landing-mode value a landing run sets (0 while running for the beach). No collision
    // class follows from it yet.
    void SetLandingMode(int32_t value) { landingMode = value; }
    int32_t GetLandingMode() const { return landingMode; }

    // Shape kinds (the shapes' group bits) and the collision flags (their masks): a hull shape
    // meets hull shapes, periscopes and the ground (1, 4, 8) and the ships of its category bit.
    static constexpr uint32_t kHullShapeKind = 1u;
    static constexpr uint32_t kHullCollisionFlags = 13u;
    static constexpr uint32_t kPeriscopeShapeKind = 2u;
    static constexpr uint32_t kHitMarkShapeKind = 8u;
    static constexpr uint32_t kPeriscopeCollisionFlags = 5u;
    // A broken periscope goes down and reports no more hits; a restored one is shown and reports
    // them again. Only a submarine's hull with a periscope shape has one.
    virtual void BreakPeriscope() {}
    virtual void RestorePeriscope() {}
    virtual bool IsPeriscopeBroken() const { return false; }
    // A dead hull's sinking effects, each marked to play out: with a chance of one in five a sink
    // effect where a random point of the hull's box meets the water, and burning oil in the
    // cells (at most 15 m a side) of the water around the ship. Each returns how many started.
    int32_t SpawnSinkEffect();
    int32_t SpawnBurningOil();

    MShip* ship = nullptr;
    bool frozen = false;
    MShipHullContactListener contactListener{this};
    Dyn::Body* body = nullptr;
    std::array<float, 8> netSync{};
    bool netSyncActive = false;
    int32_t categoryEnabled = 1;
    Dyn::Vec3 extraForce;
    Dyn::Vec3 waterTorque;
    float rudder = 0.0f;
    float reserveBuoyancy = 0.0f;
    // The sinking hull has spilled its floating debris.
    bool debrisSpilled = false;
    // The model's collision hulls that the body carries as its hull shapes.
    std::vector<const MConvexObject*> hullShapes;
    // The model's collision hull attached to the "periszkop" part, which the body carries as its
    // periscope shape (none for a kamikaze class), and the height of its place in the ship.
    const MConvexObject* periscopeShape = nullptr;
    float periscopeHeight = 0.0f;
    // The periscope touched another ship in the last physics step. The contact report is no place
    // to change the body's shapes (the step still walks their contacts): the next hull step breaks it.
    bool periscopeStruck = false;
    // The hull touched the terrain in the last physics step; the landing ship reads and clears it.
    bool terrainTouched = false;
    // World steps since the hull was made (the hull is made with its ship).
    int32_t stepsAlive = 0;
    // A ship just out of a shipyard (it replaced the yard's dummy) within its first 3 s: its
    // contacts with others are not handed on while it clears the slipway.
    static constexpr float kYardContactDelay = 3.0f;
    bool IsFreshFromYard() const;
    Dyn::Vec3 forceSum;
    Dyn::Vec3 torqueSum;

protected:
    void BuildBody(Dyn::Scene* scene);
    const MShipClass* Class() const;
    // The body's box: the class's box, grown to hold every shape (a raised periscope rises above it).
    void FitBounds();

private:
    class cMotionPublisher : public cStepPublisher {
    public:
        explicit cMotionPublisher(MShipHull& hull) : hull(hull) {}
        void Publish() override;
        MShipHull& hull;
        cVector3 velocity;
        float hitPoints = 0.0f;
    };
    cVector3 CurrentVelocity() const;

    cMotionPublisher published{*this};

    // What the water forces read of one buoyancy point each step, worked out once when the body
    // is built, side by side for the step's loop. Points without a positive depth (deck - keel)
    // and draught (waterline - keel) carry nothing and are left out.
    struct WaterPoint {
        float x, y, z;
        float weight;
        float depth;
        float inverseDepth;
        float halfInverseDraught;
    };
    void BuildWaterPoints(const MShipClass& cls);

    std::vector<WaterPoint> waterPoints;
    // The class's number of buoyancy points, and whether its last one is among waterPoints.
    size_t classPointCount = 0;
    bool lastPointKept = false;
    int32_t landingMode = 0;
};

// The torpedo boat banks while it turns.
class MTorpedoBoatHull : public MShipHull {
public:
    using MShipHull::MShipHull;
    void Step(float dt) override;
};

// A landing ship's body can be halted for one step, or held still for good once anchored.
class MLandingShipHull : public MShipHull {
public:
    using MShipHull::MShipHull;
    void Step(float dt) override;
    bool haltRequest = false;
    bool anchored = false;
};

// The category bit of the ship's kind in its hull shapes' collision flags (0 for kinds without).
uint32_t HullCategoryBit(const MShip& ship);
// The collision flags of the ship's hull shapes: kHullCollisionFlags plus its category bit.
inline uint32_t HullCollisionFlags(const MShip& ship) {
    return MShipHull::kHullCollisionFlags | HullCategoryBit(ship);
}

// The exponent term of the water forces: e^k, with the usual powers computed exactly.
float HullExponent(float e, float k);
// The drag along one axis of a point moving at `along`, held so that in one step it takes at most
// the velocity times cap (totalMass / (n dt)) and never turns the point around.
float LimitDrag(float along, float drag, float cap);
