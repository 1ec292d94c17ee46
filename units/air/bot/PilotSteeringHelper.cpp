#include "units/air/bot/PilotSteeringHelper.h"

#include "core/helpers/Interpolation.h"
#include "core/math/Scalar.h"
#include "units/BotClass.h"
#include "units/air/Plane.h"
#include "units/air/PlaneGlobals.h"
#include "units/air/PlaneSquadron.h"
#include "units/air/PilotBot.h"
#include "units/air/PlaneDynamics.h"
#include "units/air/PlaneMath.h"
#include "units/air/bot/AltitudeSeparation.h"
#include "units/air/bot/PilotBotCmd.h"
#include "units/air/bot/PilotControls.h"
#include "units/air/bot/PilotGunAim.h"
#include "units/air/squadron/SquadronStepRecord.h"
#include "units/classes/PlaneClass.h"

#include <algorithm>
#include <cmath>

namespace {

float CeilingLessMargin() {
    const MPlaneGlobals* globals = GetPlaneGlobals();
    const float ceiling = globals ? globals->dynamics.ceiling : 0.0f;
    return ceiling > 0.0f ? ceiling - PilotSteeringHelper::kCeilingMargin : 1e9f;
}

const sPilotTuning::sGeneral& General() {
    return GetPlaneGlobals()->pilot.general;
}

} // namespace

bool CircleTangentPoints(const cVector3& from, const cVector3& centre, float radius, cVector3& first,
                         cVector3& second) {
    const float dx = centre.x - from.x;
    const float dz = centre.z - from.z;
    const float l2 = dx * dx + dz * dz;
    const float r2 = radius * radius;
    if (!(l2 > r2)) return false;
    const float l = std::sqrt(l2);
    const float toCentre = std::atan2(dx, dz);
    const float spread = std::asin(std::clamp(radius / l, 0.0f, 1.0f));
    const float reach = std::sqrt(l2 - r2);
    // Along the heading toCentre - spread the centre lies to the right (at the higher heading).
    const float a = toCentre - spread;
    const float b = toCentre + spread;
    first = {from.x + reach * std::sin(a), from.y, from.z + reach * std::cos(a)};
    second = {from.x + reach * std::sin(b), from.y, from.z + reach * std::cos(b)};
    return true;
}

PilotSteeringHelper::PilotSteeringHelper(MPlane* flown, float referenceSpeed) : plane(flown) {
    if (!plane) return;
    planeClass = plane->Class();
    squadron = MPlaneSquadron::FromEntity(plane->Squadron());
    pilotBot = plane->PilotBot();
    if (pilotBot)
        if (const auto* pilotClass = dynamic_cast<const MPilotBotClass*>(pilotBot->Class()))
            skill = &pilotClass->Params(pilotBot->level);
    if (planeClass && referenceSpeed > 0.0f) speedFactor = std::max(planeClass->maxSpd / referenceSpeed, 1.0f);
}

void PilotSteeringHelper::Bind(PilotBotCmd& command) {
    controls = &command.controls;
    gunAim = &command.gunAim;
    rocketAttack = &command.rocketAttack;
    // A command of a plane without a squadron of its own serves the one it was given.
    if (!squadron) squadron = command.Squadron();
}

void PilotSteeringHelper::TurnToPoint(float x, float z) {
    if (!controls || !plane) return;
    const cVector3 at = plane->GetWorldPosition();
    float heading = std::fmod(0.5f * kPi - std::atan2(z - at.z, x - at.x), kTwoPi);
    if (heading < 0.0f) heading += kTwoPi;
    controls->SetHeading(heading);
}

void PilotSteeringHelper::SetClimbAngle(float rise, float run) {
    if (!controls) return;
    float a = 0.5f * kPi - std::atan2(run, rise);
    if (a > kPi) a -= kTwoPi;
    if (planeClass) a = std::min(a, planeClass->climbAngleAtLevelFlight);
    controls->SetClimbAngle(a);
}

float PilotSteeringHelper::PitchForAltitude(float altitude) const {
    if (!plane || !planeClass) return 0.0f;
    const sPilotTuning::sGeneral& general = General();
    const float d = altitude - plane->GetWorldPosition().y;
    if (!std::isfinite(d)) return 0.0f;
    if (d > 0.0f)
        return planeClass->reducedClimbAngle *
               (general.climbDist > 0.0f ? std::clamp(d / general.climbDist, 0.0f, 1.0f) : 1.0f);
    return planeClass->dropAngle * (general.dropDist > 0.0f ? std::clamp(d / general.dropDist, -1.5f, 0.0f) : -1.0f);
}

void PilotSteeringHelper::HoldAltitude(float altitude, float rate) {
    if (!controls || !plane) return;
    const float c = std::min(CeilingLessMargin(), altitude);
    const float e = (rate + 1.0f) * 0.5f * (c - plane->GetWorldPosition().y);
    // A height that is not a number levels the plane rather than steering it anywhere (the
    // ceiling would otherwise stand in for it).
    if (!std::isfinite(altitude) || !std::isfinite(e) || !planeClass) {
        controls->SetClimbAngle(0.0f);
        return;
    }
    const sPilotTuning::sGeneral& general = General();
    if (e > 0.0f) {
        const float climb = planeClass->reducedClimbAngle;
        const float limit = std::max(1.6f * climb, kMaxClimb);
        const float g = general.climbDist > 0.0f ? std::clamp(e / general.climbDist, 0.0f, rate) : rate;
        controls->SetClimbAngle(std::min(limit, climb * g));
    } else {
        const float drop = planeClass->dropAngle;
        const float limit = std::max(1.6f * drop, kMaxDrop);
        const float g = general.dropDist > 0.0f ? std::clamp(-e / general.dropDist, 0.0f, rate) : rate;
        controls->SetClimbAngle(-std::min(limit, drop * g));
    }
}

void PilotSteeringHelper::HoldAltitudeAhead(float altitude, float nearDistance, float distance, float rate) {
    const float e = std::max(distance - nearDistance, 0.0f);
    float cap = CeilingLessMargin();
    const float travelAltitude = squadron ? squadron->StepRecord().TravelAltitude() : 0.0f;
    if (travelAltitude > 0.0f) cap = std::min(cap, travelAltitude);
    if (e > 0.0f && planeClass) altitude += rate * e * planeClass->tanDropAngle;
    HoldAltitude(std::min(cap, altitude), rate);
}

float PilotSteeringHelper::FollowCircle(const cVector3& centre, float radius, bool leftTurn, cVector3* outPoint) {
    if (!plane) return radius;
    const cVector3 at = plane->GetWorldPosition();
    const float rx = at.x - centre.x;
    const float rz = at.z - centre.z;
    const float d = std::sqrt(rx * rx + rz * rz);
    if (d < 0.001f || !(radius > 0.0f)) return std::fabs(d - radius);
    const float nx = rx / d;
    const float nz = rz / d;
    const float speed = plane->Dynamics().localVelocity.z;
    const float excess = d < radius ? 0.9f * (radius - d) : d - radius;
    const float margin = std::max({2.0f * speed, 10.0f, excess});

    // Joining from outside: the tangent from a point beyond the circle.
    const cVector3 q{centre.x + nx * (radius + margin), at.y, centre.z + nz * (radius + margin)};
    cVector3 first, second;
    CircleTangentPoints(q, centre, radius, first, second);
    const cVector3& t = leftTurn ? second : first;
    const float tx = t.x - at.x;
    const float tz = t.z - at.z;

    // On the circle: a point ahead along it, the further the faster the plane.
    const sPilotTuning::sGeneral& general = General();
    const float lead = std::clamp(general.moveCircleFollowedDist * std::max(0.4f * speed, 1.0f) / radius,
                                  general.moveCircleMinAngle, general.moveCircleMaxAngle);
    // A turn with the heading falling runs round the circle towards lower bearings from the centre.
    const float a = leftTurn ? lead : -lead;
    const float cx = centre.x + radius * (nx * std::cos(a) - nz * std::sin(a)) - at.x;
    const float cz = centre.z + radius * (nz * std::cos(a) + nx * std::sin(a)) - at.z;

    const float j = std::clamp((d / radius - 1.0f) / 0.2f, 0.0f, 1.0f);
    const float vx = (1.0f - j) * cx + j * tx;
    const float vz = (1.0f - j) * cz + j * tz;
    if (controls) controls->SetHeading(std::atan2(vx, vz));
    if (outPoint) *outPoint = {at.x + vx, outPoint->y, at.z + vz};
    return std::fabs(d - radius);
}

void PilotSteeringHelper::SetFlightLevelRequest(float distance, const cVector3& point) {
    if (!plane) return;
    AltitudeSeparation& registry = AltitudeSeparation::Get();
    if (distance >= 0.0f && distance < kFlightLevelRange) {
        registry.Register(plane, point);
        flightLevelWeight = LerpClamped(kFlightLevelFull, 1.0f, kFlightLevelRange, 0.0f, distance);
    } else {
        registry.Unregister(plane);
        flightLevelWeight = -1.0f;
    }
}

float PilotSteeringHelper::FlightLevelHeight(const cVector3& point) {
    if (!plane || !(flightLevelWeight > 0.0f)) return point.y;
    return AltitudeSeparation::Get().PickAltitude(plane, point, flightLevelWeight);
}

void PilotSteeringHelper::AimGunsAlongCourse(float cone) {
    if (!gunAim || !controls || !plane) return;
    gunAim->SetAimCone(cone);
    const cMatrix4& m = plane->GetWorldMatrix();
    const cVector3 forward = m.Axis(2);
    const float heading = controls->lateralMode == 2 ? controls->desiredHeading : std::atan2(forward.x, forward.z);
    const float pitch = controls->verticalMode != 0 ? controls->desiredPitch : PlanePitch(m);
    gunAim->SetAimAngles(heading, pitch);
}
