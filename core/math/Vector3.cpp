#include "core/math/Vector3.h"

#include "core/math/Matrix4.h"

#include <cmath>

float cVector3::Length() const {
    return std::sqrt(LengthSquared());
}

void Vec3NormalizeTo(cVector3& result, const cVector3& v) {
    const float length = v.Length();
    if (!(length > 0.0f)) {
        result = {};
        return;
    }
    v.Scale(1.0f / length, result);
}

void cVector3::Transform(const cMatrix4& matrix, cVector3& result) const {
    TransformPoint(result, *this, matrix);
}

void TransformPoint(cVector3& result, const cVector3& p, const cMatrix4& matrix) {
    const auto& m = matrix.m;
    result = {p.x * m[0][0] + p.y * m[1][0] + p.z * m[2][0] + m[3][0],
              p.x * m[0][1] + p.y * m[1][1] + p.z * m[2][1] + m[3][1],
              p.x * m[0][2] + p.y * m[1][2] + p.z * m[2][2] + m[3][2]};
}
