#include "units/air/PilotBot.h"

#include "units/Plane.h"
#include "units/air/PlaneMath.h"
#include "units/classes/PlaneClass.h"

#include <algorithm>
#include <cmath>

MPilotBot::MPilotBot(MPlane* owner) : plane(owner) {}

void MPilotBot::Update(float dt) {
    const MPlaneClass* cls = plane->Class();
    if (!cls) return;
    const cMatrix4& m = plane->flight.matrix;
    const MPlaneDynamics& dynamics = plane->Dynamics();
    const float altitude = m.Translation().y;
    if (!altitudeSet) SetTargetAltitude(altitude);
    if (!speedSet) SetTargetSpeed(cls->travelSpeed);

    PlaneNetControlRecord record;
    // Wings level: the bank (left wing down positive) and its rate; a positive roll control drops
    // the right wing.
    const float roll = PlaneRoll(m);
    record.roll = std::clamp(2.0f * roll - 0.5f * dynamics.localAngularVelocity.z, -1.0f, 1.0f);

    // Altitude: a climb rate towards the held altitude, a nose angle for it, the pitch control for
    // that angle (a positive pitch rate lifts the nose).
    const float speed = std::max(dynamics.speed, 1.0f);
    const float wantedClimb = std::clamp(0.3f * (targetAltitude - altitude), -15.0f, 15.0f);
    const float climb = dynamics.V.y;
    const float wantedPitch = std::clamp((wantedClimb + 0.5f * (wantedClimb - climb)) / speed, -0.35f, 0.35f);
    record.pitch =
        std::clamp(4.0f * (wantedPitch - PlanePitch(m)) - 1.0f * dynamics.localAngularVelocity.x, -1.0f, 1.0f);
    record.yaw = 0.0f;

    // Speed: the power that balances drag at the wanted speed, trimmed by the speed error.
    const float base = cls->maxSpd > 0.0f ? (targetSpeed / cls->maxSpd) * (targetSpeed / cls->maxSpd) : 1.0f;
    const float error = targetSpeed - dynamics.speed;
    powerTrim = std::clamp(powerTrim + 0.01f * error * dt, -0.5f, 0.5f);
    record.power = std::clamp(base + 0.05f * error + powerTrim, 0.0f, 1.0f);
    record.airBrake = 0.0f;
    plane->SetControlRecord(record);
}
