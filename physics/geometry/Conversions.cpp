#include "physics/geometry/Conversions.h"

#include "physics/dynamics/Body.h"

namespace Dyn {

cMatrix4 ToMatrix44(const Matrix34& t) {
    cMatrix4 m;
    const Vec3* rows[4] = {&t.rotation.r0, &t.rotation.r1, &t.rotation.r2, &t.translation};
    for (int r = 0; r < 4; ++r) {
        m.m[r][0] = rows[r]->x;
        m.m[r][1] = rows[r]->y;
        m.m[r][2] = rows[r]->z;
        m.m[r][3] = r == 3 ? 1.0f : 0.0f;
    }
    return m;
}

Matrix34 FromMatrix44(const cMatrix4& m) {
    Matrix34 t;
    Vec3* rows[4] = {&t.rotation.r0, &t.rotation.r1, &t.rotation.r2, &t.translation};
    for (int r = 0; r < 4; ++r)
        *rows[r] = {m.m[r][0], m.m[r][1], m.m[r][2]};
    return t;
}

void BodiesToMatrices44(int32_t count, cMatrix4* out, const Body* const* bodies) {
    for (int32_t i = 0; i < count; ++i)
        out[i] = ToMatrix44(bodies[i]->GetTransform());
}

Matrix33 FromYawPitchRoll(float pitch, float yaw, float roll) {
    const float sp = Sin(pitch), cp = Cos(pitch), sy = Sin(yaw), cy = Cos(yaw), sr = Sin(roll), cr = Cos(roll);
    Matrix33 m;
    m.r0 = {cr * cy + sr * sp * sy, sr * cp, sr * sp * cy - cr * sy};
    m.r1 = {sy * cr * sp - sr * cy, cr * cp, sr * sy + cy * cr * sp};
    m.r2 = {sy * cp, -sp, cy * cp};
    return m;
}

void ToYawPitchRoll(const Matrix33& m, float& pitch, float& yaw, float& roll) {
    // Rounding can push the sine a hair past 1, where asin has no value.
    pitch = -Asin(Clamp(m.r2.y, -1.0f, 1.0f));
    if (Abs(Cos(pitch)) > 0.0001f) {
        roll = Atan2(m.r0.y, m.r1.y);
        yaw = Atan2(m.r2.x, m.r2.z);
    } else {
        roll = 0.0f;
        yaw = Atan2(m.r1.x, m.r0.x);
    }
}

} // namespace Dyn
