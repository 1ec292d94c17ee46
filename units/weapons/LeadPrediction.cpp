#include "units/weapons/LeadPrediction.h"

#include "units/air/Plane.h"
#include "units/naval/Ship.h"
#include "units/naval/ShipGlobals.h"
#include "units/air/PlaneDynamics.h"
#include "world/entity/Entity.h"

#include <algorithm>
#include <cmath>

namespace {

// Slower projectiles (a thrown charge, a drifting mine) are not led at all.
constexpr float kMinLeadSpeed = 2.0f;
// One world step: the turning lead looks that far past the flight time.
constexpr float kWorldStep = 0.05f;

cVector3 Sub(const cVector3& a, const cVector3& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

float Distance(const cVector3& a, const cVector3& b) {
    return Sub(a, b).Length();
}

} // namespace

float SolveLeadTime(const cVector3& P, const cVector3& to, const cVector3& u, float s) {
    const cVector3 d = Sub(to, P);
    const float dist = d.Length();
    const cVector3 n{d.x / dist, d.y / dist, d.z / dist};
    const float a = cVector3::Dot(n, u);
    const float b = u.LengthSquared();
    const float c = b - a * a;
    float t = 0.0f;
    if (c < 0.01f) {
        // Along the line of sight: the gap closes at s - a.
        t = dist / (s - a);
    } else if (s * s > 1.5f * b) {
        // |d + u t| = s t, a quadratic in t; the earliest non-negative root.
        const float qa = b - s * s;
        const float qb = 2.0f * dist * a;
        const float disc = qb * qb - 4.0f * qa * dist * dist;
        float root1 = 0.0f, root2 = 0.0f;
        if (disc >= 0.0f) {
            const float r = std::sqrt(disc);
            root1 = (-qb + r) / (2.0f * qa);
            root2 = (-qb - r) / (2.0f * qa);
        }
        t = root1;
        if (root1 < 0.0f || (root2 >= 0.0f && root2 < root1)) t = root2;
    }
    // A receding target faster than the projectile, or no real root: no lead.
    if (!(t > 0.0f)) t = 0.0f;
    return t;
}

void PredictIntercept(const cVector3& P, const MLeadTarget& target, float s, const cVector3& V,
                      const MLeadTimeAdditions& additions, cVector3& A, float& D) {
    A = target.position;
    if (s < kMinLeadSpeed) {
        D = Distance(A, P);
        return;
    }
    cVector3 u = target.velocity;
    const float w2 = target.turnRate.LengthSquared();
    if (w2 > 0.001f) {
        // A turning plane is led along the mean of its heading now and its heading one second on.
        const float angle = std::sqrt(w2);
        const cVector3 axis{target.turnRate.x / angle, target.turnRate.y / angle, target.turnRate.z / angle};
        cVector3 turned;
        RotatePointAboutAxis(turned, u, axis, angle);
        u = cVector3{(u.x + turned.x) * 0.5f, (u.y + turned.y) * 0.5f, (u.z + turned.z) * 0.5f};
    }
    u = Sub(u, V);
    if (target.flatMotion) u.y = 0.0f;
    const float dist = Distance(target.position, P);
    if (dist > kDirectAimDistance) {
        float t = std::clamp(SolveLeadTime(P, target.position, u, s), 0.0f, kMaxLeadTime);
        t += additions.fixed;
        t += additions.perThousand * dist / 1000.0f;
        A = cVector3{target.position.x + u.x * t, target.position.y + u.y * t, target.position.z + u.z * t};
    }
    D = Distance(A, P);
}

void PredictInterceptPoint(const cVector3& P, SEntity& T, float s, const cVector3& V, cVector3& A, float& D) {
    MLeadTarget target;
    target.position = T.GetWorldPosition();
    if (s >= kMinLeadSpeed) {
        T.GetVelocity(target.velocity);
        if (MPlane* plane = MPlane::FromEntity(&T)) target.turnRate = plane->Dynamics().Om;
        target.flatMotion = T.IsType(EntityType::kShip);
    }
    const auto& tuning = GetShipGlobals()->aaGunnerErrorModifier;
    PredictIntercept(P, target, s, V, {tuning.calcTargetPosTimeAddFix, tuning.calcTargetPosTimeAddMul}, A, D);
}

bool PredictTurning(const cVector3& P, const MTurningShipMotion& ship, float s, const cVector3& V, cVector3& A,
                    float& D, cMatrix4& turn) {
    if (ship.turnRate == 0.0f || ship.speed == 0.0f) return false;
    turn.SetIdentity();
    const cVector3 position = ship.world.Translation();
    const cVector3 u{ship.velocity.x - V.x, 0.0f, ship.velocity.z - V.z};
    A = position;
    const float dist = Distance(position, P);
    const float t = dist > kDirectAimDistance && s > 0.0f ? SolveLeadTime(P, position, u, s) : 0.0f;
    if (t > 0.0f) {
        // Radius R = speed / rate: the centre lies R along the side (-forward.z, 0, forward.x) and the
        // heading turns by speed * t' / R = rate * t'.
        const float lead = t + kWorldStep;
        const float radius = ship.speed / ship.turnRate;
        const cVector3 forward = ship.world.Axis(2);
        const cVector3 centre{position.x - forward.z * radius, position.y, position.z + forward.x * radius};
        const float angle = ship.turnRate * lead;
        MatrixRotationY(turn, -angle);
        const cVector3 offset = Sub(position, centre);
        const cVector3 turned{offset.x * turn.m[0][0] + offset.z * turn.m[2][0], offset.y,
                              offset.x * turn.m[0][2] + offset.z * turn.m[2][2]};
        A = cVector3{centre.x + turned.x - V.x * t, centre.y + turned.y - V.y * t, centre.z + turned.z - V.z * t};
    }
    D = Distance(A, P);
    return true;
}

void PredictTurningShipPoint(const cVector3& P, MShip& T, float s, const cVector3& V, cVector3& A, float& D,
                             cMatrix4& turn) {
    MTurningShipMotion ship;
    ship.world = T.GetWorldMatrix();
    T.GetVelocity(ship.velocity);
    ship.speed = T.GetForwardSpeed();
    // The hull's yaw rate is minus the class's turn rate at the rudder: the heading falls at it.
    ship.turnRate = T.GetCurrentTurnRate();
    if (PredictTurning(P, ship, s, V, A, D, turn)) return;
    turn.SetIdentity();
    PredictInterceptPoint(P, T, s, V, A, D);
}

void AimAnglesInFrame(const cVector3& X, const cVector3& O, const cMatrix4& M, float& pitch, float& heading) {
    const cVector3 d = Sub(X, O);
    cVector3 local{d.x * M.m[0][0] + d.y * M.m[1][0] + d.z * M.m[2][0],
                   d.x * M.m[0][1] + d.y * M.m[1][1] + d.z * M.m[2][1],
                   d.x * M.m[0][2] + d.y * M.m[1][2] + d.z * M.m[2][2]};
    const float length = local.Length();
    if (!(length > 0.0f)) {
        pitch = heading = 0.0f;
        return;
    }
    local = cVector3{local.x / length, local.y / length, local.z / length};
    // A turret's horizontal angle is the negated compass heading; its barrel rises with the
    // vertical angle (see MTurningGun).
    pitch = std::asin(std::clamp(local.y, -1.0f, 1.0f));
    heading = -std::atan2(local.x, local.z);
}
