#pragma once
// The take-off's view of its plane and of the plane's launch slot, and the rules its states fly
// the run by: how high the nose lifts, how wide a lane the plane may wander across while it rolls,
// how far ahead it looks to line up, how much throttle it rolls with and how fast it taxies.
#include "core/math/Vector3.h"
#include "units/air/bot/PilotSteeringHelper.h"

#include <cstdint>
#include <vector>

class AirBaseRunway;
class MAirBase;
class MAirBaseTraffic;
class MPlane;
class SEntity;

// The plane's launch slot on its squadron's home base: the base, the entity that carries it, its
// runway and its deck rules. Every query of the base goes through here; a slot without a base
// entity counts as no slot.
struct TakeoffSlot {
    MAirBase* base = nullptr;
    SEntity* baseEntity = nullptr;
    AirBaseRunway* runway = nullptr;
    MAirBaseTraffic* traffic = nullptr;
    float length = 0.0f;
    float width = 0.0f;
    bool carrier = false;
    bool airfield = false;

    bool Exists() const { return base && baseEntity; }
    // The slot of a plane that is not flying; none in flight, without a squadron or home base.
    static TakeoffSlot Of(MPlane& plane);
    // The base entity is gone or dead.
    bool BaseEntityLost() const;
    // The point in the base entity's frame (x right, z ahead).
    cVector3 ToBaseFrame(const cVector3& world) const;
    // The plane's compass heading in the base entity's frame (from +z towards +x); its world
    // heading without a base entity.
    float HeadingInBaseFrame(MPlane& plane) const;
    // The vector from the point to the centre of the runway's far end, in runway coordinates
    // (x across, z along); the point itself without a runway.
    cVector3 ToFarEnd(const cVector3& world) const;
    bool OnStrip(const cVector3& world) const;
    // The base's answers to the take-off: whether the plane may roll from where it stands (strip:
    // it is off its strip and must hold short); whether planes off their strip must hold (another
    // plane is rolling); whether the plane may go now (granted without deck rules); where it parks
    // and where the take-off run starts (base frame; the origin without deck rules).
    bool MayRoll(MPlane& plane, bool strip, float x, float z) const;
    bool HoldsPlanesOffStrip() const;
    bool GrantsLaunch(MPlane& plane) const;
    cVector3 ParkingSpot(MPlane& plane) const;
    cVector3 RunwayReferencePoint(MPlane& plane) const;
    // The ground route from where the plane came out to the start of its run (base frame; empty
    // without one).
    std::vector<cVector3> TaxiRoute(MPlane& plane) const;
};

class TakeoffContext : public PilotSteeringHelper {
public:
    // The reference speed makes the speed factor 1 for every class.
    static constexpr float kReferenceSpeed = 10000.0f;
    static constexpr float kClimbMargin = 15.0f;
    static constexpr float kLargeClimbMargin = 25.0f;

    // startHeight: the plane's world height when it has a base slot, else 0.
    TakeoffContext(MPlane* plane, float startHeight);

    // Raises the safe altitude over the terrain under the plane.
    void Refresh(float terrainHeight);

    // The world height above which the take-off is complete.
    float safeAltitude = 0.0f;
    float climbMargin = kClimbMargin;
    float startHeight = 0.0f;
    // The avoidances allowed this step (PilotBotCmd::kAvoid* bits).
    int32_t avoidMask = 255;

    // --- The rules of the run (radians, metres, seconds) ---
    // How much a unit ahead slows the lift: its nearest point in the plane's frame (x right, z
    // ahead) counts between 5 and 100 m ahead and within 50 m to the side, 1 from 40 m in.
    static float ObstacleFactor(float x, float z);
    // The point of the unit's box nearest to the point: its class's width, height and length
    // round its position, turned with it; the position itself for a unit without a class.
    static cVector3 NearestPointOfUnit(SEntity& unit, const cVector3& point);
    // The nose wanted on the ground: large planes (level bombers, large recon) the most of the
    // speed, the deck left and the throttle-up clock; others the speed and the deck left.
    static float GroundPitch(bool large, float speed, float liftOffSpeed, float obstacle, float deckLeft,
                             float throttleClock, float climbHold);
    // The nose wanted once flying, by the height over the ground and the obstacle.
    static float FlyingPitch(float obstacle, float heightAboveGround, float lowAngle, float climbHold);
    // The half width of the lane the plane may wander across while it lines up.
    static float LaneHalfWidth(float speed, float takeoffSpeed, float lz, float w, float slotWidth, float lineError,
                               float planeWidth, bool large);
    // How far the plane lies outside its lane (0 inside).
    static float LateralExcess(float x, float lane);
    // The look-ahead of the line-up. runIn: the run-in factor (negative: not drawn yet, then
    // draw is taken); it becomes 1 once the plane looks ahead at all.
    static float LookAhead(bool carrier, bool large, float speed, float excess, float& runIn, float draw);
    // The rudder's full-deflection angle at the speed.
    static float RudderGain(float speed, float yawSpd, float minTurnSpd, float yawTurnMul, float limit1, float limit2);
    // The speed along the ground route: the taxi speed near the next point (within 5 taxi speeds'
    // worth of metres), rising to the fast taxi speed from 20 taxi speeds' worth out; slowed for a
    // heading error (radians); never below walking pace.
    static float RouteSpeed(float moveSpd, float fastSpd, float headingError, float distanceToNext);
    // The take-off throttle, 0.4..1. q: the flight model's value that a heavy start lacks.
    static float Throttle(bool carrier, float carrierSpeed, bool large, bool armed, float q, float clock,
                          float deckLeft, float speed);
    // The taxi speed towards the line-up, by the heading error.
    static float TaxiSpeed(bool carrier, float headingError, float moveSpd, float limit1);
    // The prepare state's stick circle: seconds per radian, from the draws in [0, 1).
    static float CirclingRate(float prepareTime, float magnitudeDraw, float signDraw);
};
