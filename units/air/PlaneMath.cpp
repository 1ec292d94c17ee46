#include "units/air/PlaneMath.h"

void PlaneRotate(cMatrix4& m, const cVector3& angularVelocity, float dt) {
    const float rate = angularVelocity.Length();
    const float angle = rate * dt;
    if (!(angle > 0.0f) || !std::isfinite(angle)) return;
    // Rodrigues' rotation about n by -angle: v x w = -(w x v).
    const cVector3 n = angularVelocity * (1.0f / rate);
    const float c = std::cos(angle);
    const float s = -std::sin(angle);
    for (int row = 0; row < 3; ++row) {
        const cVector3 v = m.Axis(row);
        const cVector3 turned = v * c + PlaneCross(n, v) * s + n * (cVector3::Dot(n, v) * (1.0f - c));
        m.SetAxis(row, turned);
    }
    PlaneOrthonormalize(m);
}

void PlaneOrthonormalize(cMatrix4& m) {
    const cVector3 forward = PlaneNormalized(m.Axis(2));
    cVector3 up = m.Axis(1);
    up = PlaneNormalized(up - forward * cVector3::Dot(up, forward));
    const cVector3 right = PlaneCross(up, forward);
    m.SetAxis(0, right);
    m.SetAxis(1, up);
    m.SetAxis(2, forward);
}

PlaneEulerAngles PlaneAnglesOf(const cMatrix4& m) {
    const cVector3 forward = m.Axis(2);
    return {std::atan2(forward.x, forward.z), PlanePitch(m), PlaneRoll(m)};
}

cMatrix4 PlaneMatrixFromAngles(const PlaneEulerAngles& angles, const cVector3& position) {
    const float ch = std::cos(angles.heading);
    const float sh = std::sin(angles.heading);
    const float cp = std::cos(angles.pitch);
    const float sp = std::sin(angles.pitch);
    const cVector3 forward{cp * sh, sp, cp * ch};
    // Level right wing and the up that completes it, then both turned about the nose by the bank.
    const cVector3 levelRight{ch, 0.0f, -sh};
    const cVector3 levelUp = PlaneCross(forward, levelRight);
    const float cb = std::cos(angles.bank);
    const float sb = std::sin(angles.bank);
    cMatrix4 m;
    m.SetAxis(0, levelRight * cb + levelUp * sb);
    m.SetAxis(1, levelUp * cb - levelRight * sb);
    m.SetAxis(2, forward);
    m.SetTranslation(position);
    return m;
}
