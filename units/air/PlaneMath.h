#pragma once
// The small vector arithmetic of the flight code. A plane's rotation is the upper 3x3 of its world
// matrix (rows: right, up, forward); a local vector goes to world as x right + y up + z forward and
// back by the three dot products. Turning by an angular velocity w moves every vector v by v x w per
// second (so a positive local x rate lifts the nose and a world down-pointing push drops it).
#include "core/math/Matrix4.h"
#include "core/math/Vector3.h"

#include <cmath>

inline cVector3 PlaneToWorld(const cVector3& v, const cMatrix4& m) {
    return m.Axis(0) * v.x + m.Axis(1) * v.y + m.Axis(2) * v.z;
}

inline cVector3 PlaneToLocal(const cVector3& v, const cMatrix4& m) {
    return {cVector3::Dot(v, m.Axis(0)), cVector3::Dot(v, m.Axis(1)), cVector3::Dot(v, m.Axis(2))};
}

inline cVector3 PlaneCross(const cVector3& a, const cVector3& b) {
    cVector3 out;
    cVector3::Cross(out, a, b);
    return out;
}

inline cVector3 PlaneNormalized(const cVector3& v) {
    cVector3 out;
    Vec3NormalizeTo(out, v);
    return out;
}

// The nose angle above the horizon.
inline float PlanePitch(const cMatrix4& m) {
    const float y = m.Axis(2).y;
    return std::asin(y > 1.0f ? 1.0f : y < -1.0f ? -1.0f : y);
}

// The bank angle, positive with the left wing down.
inline float PlaneRoll(const cMatrix4& m) {
    return std::atan2(m.Axis(0).y, m.Axis(1).y);
}

// Turns the rotation rows by the angular velocity times dt (v' = v rotated so that dv = v x w dt),
// then makes them orthonormal again keeping the forward row's direction. Translation untouched.
void PlaneRotate(cMatrix4& m, const cVector3& angularVelocity, float dt);
// Gram-Schmidt on the rotation rows: forward normalised, up made perpendicular to it, right = up x
// forward.
void PlaneOrthonormalize(cMatrix4& m);

// The three angles a sync message carries: heading (compass, from +z towards +x), pitch (nose
// above the horizon) and bank (PlaneRoll).
struct PlaneEulerAngles {
    float heading = 0.0f;
    float pitch = 0.0f;
    float bank = 0.0f;
};

PlaneEulerAngles PlaneAnglesOf(const cMatrix4& m);
// The rotation of the three angles (rows right, up, forward) with the position as its fourth row;
// PlaneAnglesOf of the result gives the angles back while the pitch stays inside +-90 degrees.
cMatrix4 PlaneMatrixFromAngles(const PlaneEulerAngles& angles, const cVector3& position);
