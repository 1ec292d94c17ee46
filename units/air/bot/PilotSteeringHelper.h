#pragma once
// What a plane AI command needs of its plane to steer it, and the geometric wishes it flies by:
// turn to a point, hold an altitude (or one that rises with the distance still to fly, enough to
// dive onto a point ahead), fly a circle round a point, and ask the altitude separation for a
// flight level near the cruise point. The wishes go into the bound command's controls: a heading
// (heading mode) and a flight-path angle (angle mode).
#include "core/math/Vector3.h"

class MPilotBot;
class MPlane;
class MPlaneClass;
class MPlaneSquadron;
class PilotBotCmd;
class PilotControls;
class PilotGunAim;
class PilotRocketAttack;
struct PilotBotParams;

class PilotSteeringHelper {
public:
    // The flight-level request is near enough to count from this distance, fully from the other.
    static constexpr float kFlightLevelRange = 3000.0f;
    static constexpr float kFlightLevelFull = 1200.0f;
    // No plane climbs closer than this below the ceiling.
    static constexpr float kCeilingMargin = 50.0f;
    // The steepest climb and dive the altitude hold asks for however strong the rate (40 and 60
    // degrees), unless the class's own angles times 1.6 are steeper.
    static constexpr float kMaxClimb = 0.6981317f;
    static constexpr float kMaxDrop = 1.0471976f;

    // The reference speed is the command's own (its table's "ReferenceSpeed"): faster classes
    // scale their distances by how much faster they are.
    PilotSteeringHelper(MPlane* plane, float referenceSpeed);

    // The command's controls and gun aim receive the wishes from now on.
    void Bind(PilotBotCmd& command);

    // The compass heading (from +z towards +x, in [0, 2 pi)) to the point; heading mode.
    void TurnToPoint(float x, float z);
    void TurnToPosition(const cVector3& point) { TurnToPoint(point.x, point.z); }
    // The flight path at the elevation of a point rise above and run ahead, never steeper upwards
    // than the class climbs.
    void SetClimbAngle(float rise, float run);
    // The flight-path angle that would bring the plane to the altitude (nothing is written).
    float PitchForAltitude(float altitude) const;
    // Climbs or sinks towards the altitude (never above the ceiling less 50 m); the rate 0..1
    // sets how far the class's climb and drop angles are used.
    void HoldAltitude(float altitude, float rate);
    // The altitude raised by rate x the distance beyond nearDistance x tan("DropAngle"), capped at
    // the ceiling less 50 m and the squadron's travel altitude, then held.
    void HoldAltitudeAhead(float altitude, float nearDistance, float distance, float rate);
    // Flies the circle of the radius round the centre (left: the heading falls), joining it along
    // a tangent from outside. The point steered for is written to outPoint when given. Answers
    // how far the plane lies off the circle.
    float FollowCircle(const cVector3& centre, float radius, bool leftTurn, cVector3* outPoint = nullptr);
    // Within 3 km of the cruise point the plane takes part in the altitude separation, weighted
    // 1 from 1200 m in; beyond it (or at a negative distance) it leaves it and the weight is -1.
    void SetFlightLevelRequest(float distance, const cVector3& point);
    // The height to cruise at: the point's height moved to the plane's separated flight level by
    // the weight (the point's height while the plane makes no request).
    float FlightLevelHeight(const cVector3& point);
    // The guns may turn the nose by up to the cone (radians) round the way the controls steer: the
    // heading and pitch wished for, the plane's own where the controls wish none.
    void AimGunsAlongCourse(float cone);

    MPlane* plane = nullptr;
    const MPlaneClass* planeClass = nullptr;
    MPlaneSquadron* squadron = nullptr;
    MPilotBot* pilotBot = nullptr;
    const PilotBotParams* skill = nullptr;
    PilotControls* controls = nullptr;
    PilotGunAim* gunAim = nullptr;
    // The bound command's rocket attack.
    PilotRocketAttack* rocketAttack = nullptr;
    float speedFactor = 1.0f;
    float flightLevelWeight = -1.0f;
};

// The two points where the lines from the point touch the circle round the centre (horizontal
// plane; y of the point): first the one whose circle lies to the right of the line (a turn with the
// heading rising joins there), then the other. False when the point lies on or inside the circle.
bool CircleTangentPoints(const cVector3& from, const cVector3& centre, float radius, cVector3& first,
                         cVector3& second);
