#pragma once
// Where a gun must aim so that a projectile of finite speed meets a moving target: the lead point
// on a target entity, the variant that carries a turning ship round its turn, and the turret
// angles of an aim point.
#include "core/math/Matrix4.h"
#include "core/math/Vector3.h"

class SEntity;
class MShip;

// What the lead solution needs of a target, read once from the entity.
struct MLeadTarget {
    cVector3 position;
    cVector3 velocity;
    // The world turn-rate vector of a plane (zero for anything else).
    cVector3 turnRate;
    // A ship's rise and fall on the waves is no motion to lead.
    bool flatMotion = false;
};

// The tuning added to every lead time: seconds, and seconds per 1000 m of distance.
struct MLeadTimeAdditions {
    float fixed = 0.0f;
    float perThousand = 0.0f;
};

// Longest lead before the additions; closer than this a target is aimed at directly.
inline constexpr float kMaxLeadTime = 12.0f;
inline constexpr float kDirectAimDistance = 1.0f;

// The lead time of a projectile of speed s fired from P at a target moving by u (relative to
// the shooter) from `to`, without clamp or additions; 0 when no intercept exists.
float SolveLeadTime(const cVector3& P, const cVector3& to, const cVector3& u, float s);

// The aim point A and its distance D for the target data; the building block of
// PredictInterceptPoint, open to callers that have no entity.
void PredictIntercept(const cVector3& P, const MLeadTarget& target, float s, const cVector3& V,
                      const MLeadTimeAdditions& additions, cVector3& A, float& D);

// The aim point on the entity T for a projectile of speed s (below 2 m/s: no lead) fired from P
// by a shooter moving at V; the additions come from the ship tuning.
void PredictInterceptPoint(const cVector3& P, SEntity& T, float s, const cVector3& V, cVector3& A, float& D);

// A ship's motion round its turn: its world matrix, velocity, forward speed and the rate at which
// its heading falls (radians per second; 0 with the rudder centred).
struct MTurningShipMotion {
    cMatrix4 world;
    cVector3 velocity;
    float speed = 0.0f;
    float turnRate = 0.0f;
};

// The lead on a turning ship: false (and nothing written) when the ship does not turn, so the
// caller falls back to the straight lead. Otherwise the predicted frame's translation less V·t,
// its distance and the turn about the vertical axis (identity when no lead time exists).
bool PredictTurning(const cVector3& P, const MTurningShipMotion& ship, float s, const cVector3& V, cVector3& A,
                    float& D, cMatrix4& turn);

// PredictTurning for a ship entity, falling back to PredictInterceptPoint (identity turn) when its
// rudder is centred or it has no turn at all.
void PredictTurningShipPoint(const cVector3& P, MShip& T, float s, const cVector3& V, cVector3& A, float& D,
                             cMatrix4& turn);

// Turret angles of the point X seen from O in the frame M (rotation only), as MTurningGun counts
// them: pitch positive above the horizon, heading the negated compass heading (a point towards +x
// gives a negative heading). A zero direction gives zeros.
void AimAnglesInFrame(const cVector3& X, const cVector3& O, const cMatrix4& M, float& pitch, float& heading);
