#include "units/air/bot/PlaneAttitude.h"

#include "units/air/Plane.h"
#include "units/air/PlaneMath.h"
#include "units/classes/PlaneClass.h"

#include <cmath>

PlaneAttitude AttitudeOf(MPlane* plane) {
    PlaneAttitude a;
    if (!plane) return a;
    const cMatrix4& m = plane->GetWorldMatrix();
    a.pitch = PlanePitch(m);
    a.roll = PlaneRoll(m);
    const cVector3 forward = m.Axis(2);
    a.heading = std::atan2(forward.x, forward.z);
    a.height = m.Translation().y;
    a.rollInput = plane->rollInput;
    const MPlaneDynamics& dynamics = plane->Dynamics();
    a.speed = dynamics.speed;
    a.rollRate = dynamics.localAngularVelocity.z;
    if (const MPlaneClass* cls = plane->Class()) {
        a.climbPitch = cls->reducedClimbAngle;
        a.turnRoll = cls->turnRoll;
        a.rollSpd = cls->rollSpd;
        a.rollAccel = cls->rollAccel;
        a.pitchMaxforceLimit = cls->pitchMaxforceLimit;
        a.travelSpeed = cls->travelSpeed;
        a.stallSpeed = cls->GetStallSpeed();
    }
    return a;
}
